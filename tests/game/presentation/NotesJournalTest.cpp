/*
 * Builds a small end-of-day screen as JSON, loads it into the test engine and reads a journal of
 * notes by tapping it and stepping time. A note is scheduled by storing a day for its number;
 * ShowAfterDay then stores the day being closed, marks the day as over and loads the scene, so
 * scheduling has to come before that call. Results are read from the active flags of the stage
 * objects, the backdrop's alpha and the counters in SaveStore, which survive a scene load within a
 * test. The last two tests run the same steps on the game's own EndDayScreen content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/day/EndDayLabel.h"
#include "game/presentation/DayNotesLinker.h"
#include "game/presentation/Note.h"
#include "game/presentation/NotesHub.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using nlohmann::json;

// Input for NoteObject. The tables below fill it by position, so a new field belongs at the end or
// every row has to change.
struct NoteSetup {
    std::string name;
    int id;
    int stages;
    bool forced = false;
    bool shownInScene = false;  // stage 0's visibility in the scene data
};

// A small end-of-day screen: the screen controller with only its journal, the hub with a dark
// backdrop and a force-open button, scheduled notes Z, A, B, C and no-news notes N0..N2. Each
// note's small picture sits at its own place; its pages lie in the centre.
class NotesJournalTest : public cwtest::SceneFixture {
protected:
    // The order matters, since SceneJson lists the notes for the hub in this order and the hub
    // stops at the first one due. Z and B start visible so that a test can tell a note the hub has
    // hidden (Z) from one it never reached (B).
    const std::vector<NoteSetup> scheduled = {
        {"Z", 10, 2, false, true}, {"A", 11, 3}, {"B", 12, 3, false, true}, {"C", 13, 2, true}};
    // Shown in turn on days without a scheduled note. Only N1 has a second stage, so it is the one
    // that can be opened and paged.
    const std::vector<NoteSetup> noNews = {{"N0", 100, 1}, {"N1", 101, 2}, {"N2", 102, 1}};

    static json NoteObject(const NoteSetup& n, float x, float y) {
        const std::string path = "Canvas/" + n.name;
        // The buttons of all stages call the same Click, so the note itself decides from its
        // current stage whether a tap zooms in, turns the page or closes.
        json click = json::array({{{"target", path + "#Note"}, {"method", "Click"}}});
        json stages = json::array();
        json children = json::array();
        for (int s = 0; s < n.stages; ++s) {
            const std::string stage = "S" + std::to_string(s);
            stages.push_back(path + "/" + stage);
            // Only stage 0 has a place and a scale of its own. Zooming in therefore means moving
            // to (0, 0) and growing from 0.5 to 1, which the reading test measures.
            json rect = s == 0 ? json{{"anchoredPosition", {x, y}}, {"size", {400, 300}}, {"scale", 0.5}}
                               : json{{"size", {800, 600}}};
            children.push_back({{"name", stage},
                                {"active", s == 0 && n.shownInScene},
                                {"rect", rect},
                                {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", click}}}}});
        }
        return {{"name", n.name},
                {"rect", {{"stretch", true}}},
                {"components", {{{"type", "Note"}, {"ID", n.id}, {"isForced", n.forced}, {"Stages", stages}}}},
                {"children", children}};
    }

    // References are written as object path, '#' and component type, for example "Canvas/A#Note",
    // so renaming an object here means changing the paths in the tests too.
    json SceneJson() const {
        json notes = json::array(), noNewsRefs = json::array(), canvas = json::array();
        // Starts both inactive and fully transparent. The tests check the two separately, because
        // the backdrop becomes active at the tap while its alpha is still climbing.
        canvas.push_back({{"name", "Black"}, {"active", false}, {"rect", {{"stretch", true}}},
                          {"components", {{{"type", "Image"}, {"color", "#00000000"}}}}});
        canvas.push_back({{"name", "Force"}, {"active", false}, {"rect", {{"anchor", {0.1, 0.1}}, {"size", {200, 80}}}},
                          {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        // The argument is one string holding two numbers, which SetNoteNextDay parses itself; the
        // button below passes a plain number to SetNote.
        canvas.push_back({{"name", "Schedule"}, {"rect", {{"anchor", {0.9, 0.1}}, {"size", {200, 80}}}},
                          {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", json::array({
                              {{"target", "Hub#DayNotesLinker"}, {"method", "SetNoteNextDay"}, {"arg", "5 2"}}})}}}}});
        canvas.push_back({{"name", "Tomorrow"}, {"rect", {{"anchor", {0.9, 0.3}}, {"size", {200, 80}}}},
                          {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", json::array({
                              {{"target", "Hub#DayNotesLinker"}, {"method", "SetNote"}, {"arg", 11}}})}}}}});
        // Steps of 400 put Z at -600, A at -200, B at 200 and C at 600; the reading test relies on
        // A's -200.
        float x = -600;
        for (const auto& n : scheduled) {
            notes.push_back("Canvas/" + n.name + "#Note");
            canvas.push_back(NoteObject(n, x, 300));
            x += 400;
        }
        // A second row, lower down, with N0 at -400, N1 at 0 and N2 at 400, so no small picture
        // covers another one's centre.
        x = -400;
        for (const auto& n : noNews) {
            noNewsRefs.push_back("Canvas/" + n.name + "#Note");
            canvas.push_back(NoteObject(n, x, -300));
            x += 400;
        }
        return {{"objects",
                 {{{"name", "Screen"}, {"components", {{{"type", "EndDayScreen"}, {"_notesHub", "Hub#NotesHub"}}}}},
                  {{"name", "Hub"},
                   {"components", {{{"type", "NotesHub"}, {"BlackScreen", "Canvas/Black#Image"}, {"ForceOpen", "Canvas/Force#Button"},
                                    {"_notes", notes}, {"_noNewsNotes", noNewsRefs}},
                                   {{"type", "DayNotesLinker"}}}}},
                  {{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", {{{"type", "Canvas"}}}}, {"children", canvas}}}}};
    }

    // The screen that closes day `day`: it advances "Days" and then shows the day's note.
    void ShowAfterDay(int day) {
        SaveStore::SetInt("Days", day);
        // Without this mark the screen leaves "Days" alone, as the test that loads the scene
        // directly at day 10 shows. With it, day 5 becomes 6, so a note meant for this screen is
        // scheduled for `day` + 1.
        DayData::AfterDay(true);
        LoadScene(SceneJson().dump());
        StepFrames(1);
    }

    engine::GameObject* Stage(const std::string& note, int s) const { return Find("Canvas/" + note + "/S" + std::to_string(s)); }
    bool Shown(const std::string& note, int s) const { return Stage(note, s)->activeSelf(); }
    // The visible stages of a note, as "0", "1"...: exactly one while it is on screen.
    std::string ShownStages(const std::string& note, int count) const {
        // Collects every visible stage instead of stopping at the first, so "01" would reveal two
        // pages shown at once and "" a note that has vanished.
        std::string out;
        for (int s = 0; s < count; ++s)
            if (Shown(note, s)) out += std::to_string(s);
        return out;
    }
    void Tap(engine::GameObject* o) { ClickOn(o); }
    void TapShownStage(const std::string& note, int count) {
        // Returns after the first visible stage; going on could tap the page that this very tap
        // has just opened.
        for (int s = 0; s < count; ++s)
            if (Shown(note, s)) return Tap(Stage(note, s));
        // FAIL returns from the enclosing function, which must therefore be void. The test that
        // called the helper still runs on.
        FAIL() << note << " shows no stage";
    }
    engine::GameObject* Black() const { return Find("Canvas/Black"); }
    float BlackAlpha() const { return Get<engine::Image>("Canvas/Black")->color.a; }
    std::string ShownNoNews() const {
        // Looks at stage 0 only, so a no-news note that is open on a later page is not listed.
        std::string out;
        for (const auto& n : noNews)
            if (Shown(n.name, 0)) out += n.name;
        return out;
    }
};

TEST_F(NotesJournalTest, TwoNotesOnOneDayShowAndWireOnlyTheFirst) {
    NotesHub::SetNote(11, 6);
    NotesHub::SetNote(12, 6);
    ShowAfterDay(5);
    ASSERT_EQ(SaveStore::GetInt("Days"), 6);

    EXPECT_FALSE(Shown("Z", 0));  // tested before A: not its day
    EXPECT_TRUE(Shown("A", 0));
    EXPECT_TRUE(Shown("B", 0));   // never tested: keeps the scene's visibility
    EXPECT_EQ(ShownNoNews(), "");
    EXPECT_EQ(SaveStore::GetInt("NoNewsPPID"), 0);

    // B zooms like any note but has no backdrop.
    Tap(Stage("B", 0));
    // Longer than the zoom, so page 1 is up. The backdrop stays inactive because the hub connected
    // it to A alone.
    StepSeconds(0.6);
    EXPECT_EQ(ShownStages("B", 3), "1");
    EXPECT_FALSE(Black()->activeSelf());
}

TEST_F(NotesJournalTest, ThreeStageNoteIsReadWithThreeTaps) {
    NotesHub::SetNote(11, 6);
    ShowAfterDay(5);
    auto* small = Stage("A", 0)->rectTransform();
    // A copy taken before the first tap, because the zoom moves this same rectangle and the flight
    // back is compared with the starting place.
    const engine::Vec2 place = small->anchoredPosition;
    ASSERT_FLOAT_EQ(place.x, -200);
    ASSERT_FLOAT_EQ(small->localScale().x, 0.5f);

    // 1st tap: zooms to the centre over the darkened screen, then turns to page 1.
    Tap(Stage("A", 0));
    EXPECT_TRUE(Black()->activeSelf());
    // Partway through the zoom: the small picture is still the visible stage and the alpha lies
    // between 0 and its final 0.5. The next wait brings the total to 0.55 seconds, when the zoom
    // is over.
    StepSeconds(0.25);
    EXPECT_EQ(ShownStages("A", 3), "0");
    EXPECT_GT(BlackAlpha(), 0.05f);
    EXPECT_LT(BlackAlpha(), 0.5f);
    StepSeconds(0.3);
    EXPECT_EQ(ShownStages("A", 3), "1");
    EXPECT_EQ(Get<Note>("Canvas/A")->CurrentStage(), 1);
    EXPECT_NEAR(small->anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(small->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(small->localScale().x, 1, 1e-4);
    EXPECT_NEAR(BlackAlpha(), 0.5f, 1e-4);

    // 2nd tap: the next page at once.
    Tap(Stage("A", 1));
    EXPECT_EQ(ShownStages("A", 3), "2");

    // 3rd tap: the small picture again, flying back; the backdrop fades out and goes.
    Tap(Stage("A", 2));
    EXPECT_EQ(ShownStages("A", 3), "0");
    EXPECT_EQ(Get<Note>("Canvas/A")->CurrentStage(), 0);
    EXPECT_TRUE(Black()->activeSelf());
    StepSeconds(0.6);
    EXPECT_NEAR(small->anchoredPosition.x, place.x, 1e-3);
    EXPECT_NEAR(small->anchoredPosition.y, place.y, 1e-3);
    EXPECT_NEAR(small->localScale().x, 0.5f, 1e-4);
    EXPECT_FALSE(Black()->activeSelf());
    EXPECT_NEAR(BlackAlpha(), 0, 1e-4);

    // It can be read again.
    Tap(Stage("A", 0));
    StepSeconds(0.55);
    EXPECT_EQ(ShownStages("A", 3), "1");
    EXPECT_TRUE(Black()->activeSelf());
}

TEST_F(NotesJournalTest, TapWhileZoomingInDoesNotSkipPageOne) {
    NotesHub::SetNote(11, 6);
    ShowAfterDay(5);
    Tap(Stage("A", 0));
    StepSeconds(0.1);
    Tap(Stage("A", 0));  // the picture is still on its way
    // 0.6 seconds after the first tap. Had the second tap counted as a page turn, stage 2 would be
    // showing.
    StepSeconds(0.5);
    EXPECT_EQ(ShownStages("A", 3), "1");
}

TEST_F(NotesJournalTest, ForcedNoteIsOfferedByItsButton) {
    NotesHub::SetNote(13, 6);
    ShowAfterDay(5);
    EXPECT_TRUE(Shown("C", 0));
    ASSERT_TRUE(Find("Canvas/Force")->activeSelf());

    // The button stands in for a tap on the small picture: it hides itself, brings up the backdrop
    // and runs the same zoom to page 1.
    Tap(Find("Canvas/Force"));
    EXPECT_FALSE(Find("Canvas/Force")->activeSelf());
    EXPECT_TRUE(Black()->activeSelf());
    StepSeconds(0.55);
    EXPECT_EQ(ShownStages("C", 2), "1");
}

TEST_F(NotesJournalTest, UnforcedNoteLeavesTheButtonHidden) {
    NotesHub::SetNote(11, 6);
    ShowAfterDay(5);
    EXPECT_FALSE(Find("Canvas/Force")->activeSelf());
}

TEST_F(NotesJournalTest, DaysWithoutNewsCycleThroughTheNoNewsNotes) {
    const std::vector<std::string> expected = {"N0", "N1", "N2", "N0", "N1"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Closes days 5 to 9, on which no note is scheduled. The stored counter keeps growing and
        // only the choice wraps: at the fourth screen it reads 3, and 3 modulo 3 gives N0 again.
        ShowAfterDay(5 + static_cast<int>(i));
        EXPECT_EQ(ShownNoNews(), expected[i]) << "day " << 6 + i;
        EXPECT_EQ(SaveStore::GetInt("NoNewsPPID"), static_cast<int>(i) + 1);
        EXPECT_FALSE(Shown("A", 0));
    }

    // A no-news note zooms and pages like any other, without the backdrop.
    TapShownStage("N1", 2);
    StepSeconds(0.55);
    EXPECT_EQ(ShownStages("N1", 2), "1");
    EXPECT_FALSE(Black()->activeSelf());

    // A day with a note leaves the rotation where it was.
    NotesHub::SetNote(12, 11);
    // Closing day 10 makes it day 11, the day just given to B. The counter stays at the 5 left by
    // the loop.
    ShowAfterDay(10);
    EXPECT_EQ(ShownNoNews(), "");
    EXPECT_EQ(SaveStore::GetInt("NoNewsPPID"), 5);
}

TEST_F(NotesJournalTest, DamagedRotationCounterStillPicksANote) {
    // With three notes, -2 has to wrap to index 1. The remainder operator of C++ alone gives -2,
    // which is no valid index, so 3 must be added.
    SaveStore::SetInt("NoNewsPPID", -2);
    ShowAfterDay(5);
    EXPECT_EQ(ShownNoNews(), "N1");
    EXPECT_EQ(SaveStore::GetInt("NoNewsPPID"), -1);
}

TEST_F(NotesJournalTest, StoryEventSchedulesANoteDaysAhead) {
    SaveStore::SetInt("Days", 10);
    LoadScene(SceneJson().dump());
    StepFrames(1);
    Tap(Find("Canvas/Schedule"));  // bound with "5 2"
    // The offset is counted from tomorrow's number: 10 + 1 + 2 = 13. An offset of 0 would match
    // SetNote, which gives 11 below.
    EXPECT_EQ(SaveStore::GetInt("5NoteDay"), 13);
    Tap(Find("Canvas/Tomorrow"));  // note 11 for tomorrow
    EXPECT_EQ(SaveStore::GetInt("11NoteDay"), 11);
}

TEST_F(NotesJournalTest, NoteScheduledDuringADayShowsOnTheScreenThatClosesIt) {
    SaveStore::SetInt("Days", 7);
    DayNotesLinker linkerOfTheDay;  // the day scene's linker, run by a story event
    // Stores day 7 + 1 = 8, the number "Days" has once the screen closing day 7 has advanced it.
    linkerOfTheDay.SetNote(11);
    ShowAfterDay(7);
    EXPECT_TRUE(Shown("A", 0));
}

TEST_F(NotesJournalTest, MalformedDayOffsetSchedulesNothing) {
    SaveStore::SetInt("Days", 10);
    DayNotesLinker linker;
    // The accepted form is two integers with exactly one space between them. Extra or other
    // whitespace, a third number, a plus sign or a missing part is refused before anything is
    // stored.
    for (const char* text : {"5", "5  2", "5 2 1", " 5 2", "5 x", "x 2", "", "5 +2", "5\t2", "5 2 "}) {
        linker.SetNoteNextDay(text);
        EXPECT_FALSE(SaveStore::HasKey("5NoteDay")) << '"' << text << '"';
    }
    linker.SetNoteNextDay("5 -1");  // a negative offset is still two integers: today's screen
    // 10 + 1 - 1 = 10.
    EXPECT_EQ(SaveStore::GetInt("5NoteDay"), 10);
}

// The notes of the game's end-of-day screen.
class ContentNotesTest : public cwtest::SceneFixture {};

TEST_F(ContentNotesTest, EveryScheduledNoteShowsOnItsDayWithItsPages) {
    SaveStore::SetInt("Days", 20);
    SaveStore::SetInt("Language", 0);
    LoadContentScene("EndDayScreen");
    StepFrames(1);
    auto* hub = Get<NotesHub>("Notes");
    ASSERT_NE(hub, nullptr);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18}) {
        // The stored day equals "Days", so this note is due at once and CheckAllNotes can be run
        // by hand without reloading. Setting it to 0 afterwards keeps it from being found ahead of
        // the next one in the loop.
        NotesHub::SetNote(id, 20);
        hub->CheckAllNotes();
        NotesHub::SetNote(id, 0);
        Note* found = nullptr;
        // Looks the note up by its number, since its position in the hub's list need not follow
        // the order of this loop.
        for (Note* n : hub->_notes)
            if (n->ID == id) found = n;
        ASSERT_NE(found, nullptr) << "note " << id;
        EXPECT_TRUE(found->Stages[0]->activeSelf()) << "note " << id;
        ASSERT_GE(found->Stages.size(), 2u) << "note " << id;
        for (std::size_t s = 1; s < found->Stages.size(); ++s) {
            EXPECT_FALSE(found->Stages[s]->activeSelf()) << "note " << id << " page " << s;
            // Pages fill their labels when first shown: both languages must be there.
            for (const char* part : {"Headline", "Body"}) {
                auto* label = found->Stages[s]->FindChild(part)->GetComponent<EndDayLabel>();
                ASSERT_NE(label, nullptr) << "note " << id << " " << part;
                EXPECT_FALSE(label->Label.Ru.empty()) << "note " << id << " " << part;
                EXPECT_FALSE(label->Label.En.empty()) << "note " << id << " " << part;
            }
        }
    }
    EXPECT_GE(hub->_noNewsNotes.size(), 3u);
}

TEST_F(ContentNotesTest, GrandmasLetterIsOfferedAfterTheFirstDayAndReadThrough) {
    SaveStore::SetInt("Language", 1);
    SaveStore::SetInt("Days", 1);
    // Closing day 1 turns "Days" into 2, so the note is due on this screen.
    NotesHub::SetNote(5, 2);  // the first day's story step
    DayData::AfterDay(true);
    LoadContentScene("EndDayScreen");
    StepFrames(1);
    auto* force = Find("Canvas/ForceOpen");
    ASSERT_TRUE(force->activeSelf());

    ClickOn(force);
    StepSeconds(0.55);
    auto* page1 = Find("Canvas/Notes/Note5/Page1");
    ASSERT_TRUE(page1->activeSelf());
    EXPECT_EQ(page1->FindChild("Headline")->GetComponent<engine::Text>()->text(), "Письмо от бабушки");
    EXPECT_TRUE(Find("Canvas/BlackScreen")->activeSelf());

    // Page 1 gives way to page 2 within the click, so no wait is needed here. The click on page 2
    // starts the flight back, which does need time before the backdrop is gone.
    ClickOn(page1);
    auto* page2 = Find("Canvas/Notes/Note5/Page2");
    ASSERT_TRUE(page2->activeSelf());
    ClickOn(page2);
    StepSeconds(0.6);
    EXPECT_TRUE(Find("Canvas/Notes/Note5/Small")->activeSelf());
    EXPECT_FALSE(Find("Canvas/BlackScreen")->activeSelf());
    EXPECT_FALSE(force->activeSelf());
}

}  // namespace
