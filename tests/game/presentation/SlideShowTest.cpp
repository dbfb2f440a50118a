/*
 * Plays slide shows and chapter transitions in scenes built as JSON and checks what is on screen
 * after timed presses. The helpers assemble a show whose events call HitCounter objects, so a test
 * clicks, steps time, then reads animator states and hit counts. Waits are set just short of or
 * just past a configured delay, which makes the scene's timing values and the waits depend on each
 * other. The transition tests run in a temporary content folder with stub scenes, which must be in
 * place before the day fixture is set up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/presentation/ChapterTransition.h"
#include "game/presentation/FinalScene.h"
#include "game/presentation/OldSlideShow.h"
#include "game/presentation/Slide.h"
#include "game/presentation/SlideShow.h"
#include "game/progress/MenuLabel.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "tests/game/day/DayFixture.h"
#include "tests/support/HitCounter.h"
#include "tests/support/SceneFixture.h"

using nlohmann::json;

namespace {

// An event list with a single call, so the counter's hits equal the number of times the event was
// raised.
json HitCall(const std::string& counter) { return json::array({{{"target", counter + "#HitCounter"}, {"method", "Hit"}}}); }

// The animator of a slide. The "Show" trigger moves it from any state to "Shown", which fades the
// alpha to 1. The state changes before the fade has finished, so the tests read the state to learn
// that a slide was shown and the alpha to learn that it is visible.
json SlideAnimator(float fadeSeconds) {
    return {{"type", "Animator"},
            {"defaultState", "Hidden"},
            {"states", json::array({{{"name", "Hidden"}},
                                    {{"name", "Shown"}, {"recipe", json::array({{{"op", "fade"}, {"to", 1}, {"duration", fadeSeconds}}})}}})},
            {"transitions", json::array({{{"from", "Any"}, {"to", "Shown"}, {"trigger", "Show"}}})}};
}

json SlideObject(const std::string& name) {
    // Fully transparent and not a raycast target, so the stretched slides cannot take the clicks
    // meant for the continue button. All slides report to the one "Opened" counter.
    return {{"name", name}, {"rect", {{"stretch", true}}},
            {"components", json::array({{{"type", "Image"}, {"color", "#FFFFFF00"}, {"raycastTarget", false}}, SlideAnimator(0.3f),
                                        {{"type", "Slide"}, {"_opened", HitCall("Opened")}}})}};
}

// Slides S0.. on a canvas, a blackout, the continue button; _ended counts on "Ended".
json ShowScene(int slides, float delay, float blackout) {
    // Builds the parts in a fixed order that the broken-data cases index into: the show is the
    // first object with SlideShow as its first component, and the button is the second component
    // of "Continue".
    json canvas = json::array(), list = json::array();
    for (int i = 0; i < slides; ++i) {
        canvas.push_back(SlideObject("S" + std::to_string(i)));
        list.push_back("Canvas/S" + std::to_string(i) + "#Slide");
    }
    // No onClick here. The show listens to the button itself, and a button that also calls
    // OnContinue is refused at load.
    canvas.push_back({{"name", "Continue"}, {"rect", {{"anchor", {0.9, 0.1}}, {"size", {300, 120}}}},
                      {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}});
    // The blackout is an ordinary slide without an _opened event, so it never adds to the "Opened"
    // count. Its fade takes 0.5 seconds whatever the blackout duration is.
    canvas.push_back({{"name", "Blackout"}, {"rect", {{"stretch", true}}},
                      {"components", json::array({{{"type", "Image"}, {"color", "#00000000"}, {"raycastTarget", false}}, SlideAnimator(0.5f),
                                                  {{"type", "Slide"}}})}});
    json show = {{"type", "SlideShow"}, {"_continueButton", "Canvas/Continue#Button"}, {"_slides", list},
                 {"_blackout", "Canvas/Blackout#Slide"}, {"_blackoutDuration", blackout}, {"_delayBetweenSlides", delay},
                 {"_ended", HitCall("Ended")}};
    return {{"objects", json::array({{{"name", "Show"}, {"components", json::array({show})}},
                                     {{"name", "Ended"}, {"components", json::array({{{"type", "HitCounter"}}})}},
                                     {{"name", "Opened"}, {"components", json::array({{{"type", "HitCounter"}}})}},
                                     {{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Canvas"}}})},
                                      {"children", canvas}}})}};
}

class SlideShowTest : public cwtest::SceneFixture {
protected:
    bool Shown(const std::string& path) const {
        auto* a = Get<engine::Animator>(path);
        // A missing animator reads as not shown, so a wrong path makes an expectation fail instead
        // of crashing the test.
        return a && a->currentState() == "Shown";
    }
    int Hits(const std::string& path) const { return Get<HitCounter>(path)->hits; }
    // Which of the slides S0..S(n-1) are shown, as a row of 0 and 1.
    std::string ShownRow(int n) const {
        // For example "110" for three slides means that the first two are shown; slides stay shown
        // when later ones arrive.
        std::string row;
        for (int i = 0; i < n; ++i) row += Shown("Canvas/S" + std::to_string(i)) ? '1' : '0';
        return row;
    }
};

TEST_F(SlideShowTest, ThreeSlidesTakeThreePressesAfterTheFirstThenTheBlackoutEndsTheShow) {
    const float delay = 0.8f, blackout = 1.5f;
    LoadScene(ShowScene(3, delay, blackout).dump(), "Show");
    StepFrames(2);
    EXPECT_EQ(ShownRow(3), "100");  // the scene start shows the first slide
    EXPECT_EQ(Hits("Opened"), 1);

    const char* rows[] = {"110", "111"};
    for (const char* row : rows) {
        ClickOn("Canvas/Continue");
        // 0.9 seconds, just past the step of 0.8, so the next press is accepted and not dropped.
        StepSeconds(delay + 0.1);
        EXPECT_EQ(ShownRow(3), row);
        EXPECT_FALSE(Shown("Canvas/Blackout"));
    }
    EXPECT_EQ(Hits("Opened"), 3);

    ClickOn("Canvas/Continue");  // the third press: the blackout
    EXPECT_TRUE(Shown("Canvas/Blackout"));
    EXPECT_FALSE(Get<engine::Button>("Canvas/Continue")->interactable());
    // 1.3 seconds into a blackout of 1.5: the half-second fade is complete, but _ended has not
    // been raised. The further 0.3 seconds pass the mark.
    StepSeconds(blackout - 0.2);
    EXPECT_EQ(Hits("Ended"), 0);
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Blackout")->color.a, 1);  // faded in by its animator
    StepSeconds(0.3);
    EXPECT_EQ(Hits("Ended"), 1);

    ClickOn("Canvas/Continue");  // the disabled button changes nothing
    // Two seconds, enough for a second blackout to run out and raise _ended again if the press had
    // started one.
    StepSeconds(blackout + 0.5);
    EXPECT_EQ(Hits("Ended"), 1);
}

TEST_F(SlideShowTest, APressDuringASlideStepIsDroppedNotQueued) {
    // Each case presses twice and has four slides, so a third slide can appear without reaching
    // the end. With a delay of 1, a press after 0.5 seconds is dropped ("1100") and one after 1.1
    // seconds counts ("1110").
    struct Case {
        float delay;
        float secondPressAfter;  // seconds after the first press
        const char* shownAfterTwoPresses;
    } cases[] = {
        {1.0f, 0.5f, "1100"}, {1.0f, 1.1f, "1110"}, {0.4f, 0.2f, "1100"}, {0.4f, 0.5f, "1110"}, {2.5f, 2.3f, "1100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", second press after " << c.secondPressAfter);
        // Loading afresh gives every case a new show that has only its first slide up.
        LoadScene(ShowScene(4, c.delay, 1).dump(), "Show");
        StepFrames(2);
        ClickOn("Canvas/Continue");
        StepSeconds(c.secondPressAfter);
        ClickOn("Canvas/Continue");
        StepSeconds(c.delay + 0.2);  // a queued press would show its slide by now
        EXPECT_EQ(ShownRow(4), c.shownAfterTwoPresses);
    }
}

TEST_F(SlideShowTest, PressesAreCountedInCodeAndByTheButtonAlike) {
    LoadScene(ShowScene(2, 0.5f, 0.5f).dump(), "Show");
    StepFrames(2);
    auto* show = Get<SlideShow>("Show");
    // Calls the method directly, twice within one frame, so the guard must take effect inside the
    // first call and not at the next update.
    show->OnContinue();
    show->OnContinue();  // within the step: dropped
    StepSeconds(0.6);
    EXPECT_EQ(ShownRow(2), "11");
    // Both slides are up, so the first call starts the blackout. The wait of 1.5 seconds is three
    // times its length, which leaves time for a second one to show up in the count.
    show->OnContinue();
    show->OnContinue();  // the blackout starts once
    StepSeconds(1.5);
    EXPECT_EQ(Hits("Ended"), 1);
}

TEST_F(SlideShowTest, ASlideRaisesOpenedBeforeItsTriggerAndClickedFromItsOwnButton) {
    // "Plain" has a slide with a "Show" transition and no button. "WithButton" has a button and no
    // such transition, so a click there is seen through _clicked alone.
    LoadScene(R"({"objects": [
      {"name": "Opened", "components": [{"type": "HitCounter"}]},
      {"name": "Clicked", "components": [{"type": "HitCounter"}]},
      {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Plain", "rect": {"stretch": true},
         "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Up"}],
                         "transitions": [{"to": "Up", "trigger": "Show"}]},
                        {"type": "Slide", "_opened": [{"target": "Opened#HitCounter", "method": "Hit"}]}]},
        {"name": "WithButton", "rect": {"stretch": true},
         "components": [{"type": "Animator", "states": [{"name": "Idle"}]},
                        {"type": "Slide", "_button": "Canvas/WithButton/Go#Button",
                         "_clicked": [{"target": "Clicked#HitCounter", "method": "Hit"}]}],
         "children": [{"name": "Go", "rect": {"anchor": [0.5, 0.5], "size": [200, 100]},
                       "components": [{"type": "Image"}, {"type": "Button"}]}]}
      ]}
    ]})", "Slides");
    StepFrames(1);
    auto* plain = Get<Slide>("Canvas/Plain");
    auto* animator = Get<engine::Animator>("Canvas/Plain");
    // Starts as true so that the check below also fails if the listener is never called.
    bool triggerSetWhenOpened = true;
    // Runs inside Show(), at the moment _opened is raised, and notes whether the trigger has been
    // set by then.
    plain->_opened.AddListener([&] { triggerSetWhenOpened = animator->GetTrigger("Show"); });
    plain->Show();
    EXPECT_EQ(Hits("Opened"), 1);
    EXPECT_FALSE(triggerSetWhenOpened);  // _opened comes first
    // The trigger stays set until the animator's next update uses it up, which is why one frame is
    // stepped before the state is read.
    EXPECT_TRUE(animator->GetTrigger("Show"));
    StepFrames(1);
    EXPECT_EQ(animator->currentState(), "Up");

    ClickOn("Canvas/WithButton/Go");
    EXPECT_EQ(Hits("Clicked"), 1);
    EXPECT_EQ(Hits("Opened"), 1);  // a click is not a show
}

TEST_F(SlideShowTest, BrokenSlideDataFailsTheLoadWithAMessage) {
    struct Case {
        const char* name;
        json scene;
        const char* message;
    } cases[] = {
        {"a slide without an animator",
         {{"objects", json::array({{{"name", "S"}, {"components", json::array({{{"type", "Slide"}}})}}})}},
         "needs an Animator"},
        {"a continue button that also calls OnContinue", [] {
             // Each lambda is called on the spot: it takes a valid scene and spoils one value, so
             // the expected message can only come from that change.
             json s = ShowScene(2, 1, 1);
             for (auto& o : s["objects"])
                 if (o["name"] == "Canvas")
                     for (auto& c : o["children"])
                         if (c["name"] == "Continue")
                             c["components"][1]["onClick"] = json::array({{{"target", "Show#SlideShow"}, {"method", "OnContinue"}}});
             return s;
         }(),
         "calls OnContinue too"},
        {"a negative delay", [] {
             json s = ShowScene(2, 1, 1);
             s["objects"][0]["components"][0]["_delayBetweenSlides"] = -1;
             return s;
         }(),
         "_delayBetweenSlides: must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns the load errors as a list. They are joined so that the message is found
        // whichever entry holds it, and printed whole when it is not.
        auto errors = LoadSceneErrors(c.scene.dump(), "Broken");
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

TEST_F(SlideShowTest, ValidationNamesShowsThatCannotPlayThrough) {
    // All of this loads; Validate is what reports it. "Good" and "Mute" differ only in the case of
    // the trigger name, and trigger names are case-sensitive, so only "Mute" is reported.
    LoadScene(R"({"objects": [
      {"name": "Good", "components": [{"type": "Animator", "states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "Show"}]},
                                      {"type": "Slide"}]},
      {"name": "Mute", "components": [{"type": "Animator", "states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "show"}]},
                                      {"type": "Slide"}]},
      {"name": "Show", "components": [{"type": "SlideShow", "_slides": ["Good#Slide"]}]},
      {"name": "Old", "components": [{"type": "OldSlideShow", "RuLetter": "menu/check", "_nextSceneName": "Kitchn"}]},
      {"name": "Transition", "components": [{"type": "ChapterTransition"}]}
    ]})", "Checks");
    std::vector<std::string> problems;
    engine::SceneLoader::Validate(engine->scene(), problems, "checks.json");
    std::string all;
    for (auto& p : problems) all += p + "\n";
    const char* expected[] = {
        "Mute: Slide.: its Animator has no transition on the \"Show\" trigger",
        "Show: SlideShow._blackout: no blackout slide",
        "Show: SlideShow._continueButton: no continue button",
        "Show: SlideShow._ended: nothing follows the slide show",
        "Old: OldSlideShow.Slides: needs at least three images",
        "Old: OldSlideShow.EngLetter: the English letter is missing",
        "Old: OldSlideShow._nextSceneName: scene 'Kitchn' is not in the build order",
        "Transition: ChapterTransition._dayLogic: no day controller",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\n" << all;
    // The sound slide and the letter sprite that does exist must not be mentioned.
    EXPECT_EQ(all.find("Good"), std::string::npos) << all;
    EXPECT_EQ(all.find("RuLetter"), std::string::npos) << all;
    // The count must match as well, so a new validation rule that applies to this scene needs its
    // message in the list above.
    EXPECT_EQ(problems.size(), std::size(expected)) << all;
}

// ---- the older fade-in slide show ----

json OldShowScene(float fade, const std::string& next) {
    // Four transparent images under one transparent, full-screen button. Unlike the newer show,
    // this one does not find its button itself: the onClick of "Tap" calls NextSlide.
    json canvas = json::array(), slides = json::array();
    for (int i = 0; i < 4; ++i) {
        canvas.push_back({{"name", "I" + std::to_string(i)}, {"rect", {{"stretch", true}}},
                          {"components", json::array({{{"type", "Image"}, {"color", "#FFFFFF00"}, {"raycastTarget", false}}})}});
        slides.push_back("Canvas/I" + std::to_string(i) + "#Image");
    }
    canvas.push_back({{"name", "Tap"}, {"rect", {{"stretch", true}}},
                      {"components", json::array({{{"type", "Image"}, {"color", "#00000000"}},
                                                  {{"type", "Button"}, {"onClick", json::array({{{"target", "Old#OldSlideShow"}, {"method", "NextSlide"}}})}}})}});
    json old = {{"type", "OldSlideShow"}, {"Slides", slides}, {"RuLetter", "menu/check"}, {"EngLetter", "menu/candy"},
                {"FadeDuration", fade}, {"_nextSceneName", next}};
    return {{"objects", json::array({{{"name", "Old"}, {"components", json::array({old})}},
                                     {{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Canvas"}}})},
                                      {"children", canvas}}})}};
}

TEST_F(SlideShowTest, TheOldShowsThirdImageIsTheLetterInThePlayersLanguage) {
    struct Case {
        int language;
        const char* letter;
    } cases[] = {{1, "menu/check"}, {0, "menu/candy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Stored before the load, because the show picks its letter as it starts. 1 selects
        // RuLetter and any check with 0 here expects EngLetter.
        SaveStore::SetInt("Language", c.language);
        LoadScene(OldShowScene(0.5f, "EndDayScreen").dump(), "Old");
        StepFrames(1);
        std::string error;
        // Compares with the sprite that the asset store returns for the same name. Index 2 is the
        // third image.
        EXPECT_EQ(Get<engine::Image>("Canvas/I2")->sprite, engine->assets().GetSprite(c.letter, error)) << error;
        EXPECT_EQ(Get<engine::Image>("Canvas/I1")->sprite, nullptr);  // only the third one changes
    }
}

TEST_F(SlideShowTest, TheOldShowFadesOneImagePerTapAndOpensTheNextSceneAfterTheLast) {
    const float fade = 0.5f;
    LoadScene(OldShowScene(fade, "EndDayScreen").dump(), "Old");
    auto alphas = [this] {
        std::string row;
        // The threshold lies just under 1, so an image counts only when its fade is complete, not
        // while it is running.
        for (int i = 0; i < 4; ++i) row += Get<engine::Image>("Canvas/I" + std::to_string(i))->color.a > 0.999f ? '1' : '0';
        return row;
    };
    StepSeconds(fade + 0.1);
    EXPECT_EQ(alphas(), "1000");  // the first image fades in at the start

    const char* rows[] = {"1100", "1110"};
    for (const char* row : rows) {
        ClickOn("Canvas/Tap");
        StepSeconds(fade + 0.1);
        EXPECT_EQ(alphas(), row);
    }
    EXPECT_EQ(engine->scene().name(), "Old");  // nothing leaves before the last image
    ClickOn("Canvas/Tap");
    // 0.35 seconds into the last fade of 0.5, so the scene is still the old one. The extra tap
    // must neither hurry nor restart the change: 0.2 seconds later, at 0.55, the next scene is
    // open.
    StepSeconds(fade - 0.15);
    EXPECT_EQ(engine->scene().name(), "Old");
    EXPECT_EQ(Get<OldSlideShow>("Old")->id, 4);
    ClickOn("Canvas/Tap");  // after the last image a tap only counts
    EXPECT_EQ(Get<OldSlideShow>("Old")->id, 5);
    StepSeconds(0.2);
    EXPECT_EQ(engine->scene().name(), "EndDayScreen");
}

// ---- the closing scene's start event ----

TEST_F(SlideShowTest, TheFinalSceneRaisesStartedOnceAtTheSceneStart) {
    LoadScene(R"({"objects": [
      {"name": "Started", "components": [{"type": "HitCounter"}]},
      {"name": "Final", "components": [{"type": "FinalScene", "_started": [{"target": "Started#HitCounter", "method": "Hit"}]}]}
    ]})", "Final");
    EXPECT_EQ(Hits("Started"), 0);  // not while the scene is built
    // Several frames, so an event raised on every update would count more than one.
    StepFrames(5);
    EXPECT_EQ(Hits("Started"), 1);
}

// ---- the shipped opening slide show ----

TEST_F(SlideShowTest, TheShippedOpeningShowClicksThroughToTheFirstDay) {
    struct Case {
        int language;
    } cases[] = {{1}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SaveStore::SetInt("Language", c.language);
        LoadContentScene("SlideShow");
        auto* show = Get<SlideShow>("SlideShow");
        ASSERT_NE(show, nullptr);
        // The number of slides comes from the content, so the show may be edited within the bounds
        // below without touching the loop.
        const int count = static_cast<int>(show->_slides.size());
        EXPECT_GE(count, 4);
        EXPECT_LE(count, 6);

        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            // The first slide appears by itself; each later one needs a press.
            if (i > 0) ClickOn("Canvas/Continue");
            // Also lets the step run out, since a press within it would be dropped and the loop
            // would fall one slide behind.
            StepSeconds(show->_delayBetweenSlides + 0.1);
            Slide* slide = show->_slides[i];
            // Revealed on screen: the slide's group is fully opaque and the later ones are not.
            EXPECT_FLOAT_EQ(slide->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 1);
            // The last slide has no successor to look at.
            if (i + 1 < count) {
                EXPECT_FLOAT_EQ(show->_slides[i + 1]->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 0);
            }
            // The caption in the stored language.
            auto* label = slide->gameObject().GetComponentInChildren<MenuLabel>();
            ASSERT_NE(label, nullptr);
            auto* text = label->gameObject().GetComponent<engine::Text>();
            EXPECT_EQ(text->text(), c.language == 1 ? label->ru : label->en);
            EXPECT_FALSE(text->text().empty());
        }
        EXPECT_EQ(engine->scene().name(), "SlideShow");
        // All slides are up, so this press starts the blackout. The two waits look 0.1 seconds
        // before its end and 0.1 seconds after it.
        ClickOn("Canvas/Continue");
        StepSeconds(show->_blackoutDuration - 0.1);
        EXPECT_EQ(engine->scene().name(), "SlideShow");  // the blackout runs first
        StepSeconds(0.2);
        EXPECT_EQ(engine->scene().name(), "Day");
    }
}

// ---- chapter transitions from the day ----

// A small content folder whose scenes are the transitions' targets, beside the day fixture's
// sprites.
class ChapterTransitionTest : public daytest::DayFixture {
protected:
    // Must hold every scene named in the transition cases below, as SetUp creates a stub and a
    // build entry from each name.
    static constexpr const char* kTargets[] = {"FirstChapterToSecond", "SecondChapterToThird", "ThirdChapterToFourth",
                                               "FinalSlideShow", "ToCookietron"};

    void SetUp() override {
        namespace fs = std::filesystem;
        // The folder is filled and contentDir pointed at it before the base SetUp runs, so that
        // the fixture starts on these scenes.
        content = std::make_unique<cwtest::TempDir>();
        const fs::path project = fs::path(CW_SOURCE_DIR) / "content";
        // Links the real asset folders instead of copying them, and skips one that is not there.
        for (const char* dir : {"sprites", "audio"})
            if (fs::exists(project / dir)) fs::create_directory_symlink(project / dir, content->path() / dir);
        std::ifstream in(project / "build.json");
        // The last argument lets the parser ignore comments in build.json; the one before it keeps
        // exceptions on, so broken JSON stops the setup.
        json build = json::parse(in, nullptr, true, true);
        // Replaces the scene list but keeps the other build settings. "Test" is the name under
        // which the day scene is loaded.
        build["scenes"] = json::array({"Test"});
        for (const char* name : kTargets) {
            build["scenes"].push_back(name);
            fs::create_directories(content->path() / "scenes" / name);
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before anything reads it.
            std::ofstream(content->path() / "scenes" / name / "scene.json") << R"({"objects": [{"name": "Arrived"}]})";
        }
        std::ofstream(content->path() / "build.json") << build.dump();
        contentDir = content->path();
        DayFixture::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the fixture comes down first, while its content folder still
        // exists.
        DayFixture::TearDown();
        content.reset();
    }

    // The day fixture with a transition and a story button that calls `method` on it.
    void LoadDayWithTransition(const std::string& method, float delay) {
        // Extends the day scene in memory. The loop takes the objects by reference, since a copy
        // would lose the added button.
        json scene = SceneJson({});
        scene["objects"].push_back({{"name", "Transition"},
                                    {"components", json::array({{{"type", "ChapterTransition"}, {"_dayLogic", "Day#DayLogic"}, {"_delay", delay}}})}});
        for (auto& o : scene["objects"])
            if (o["name"] == "Canvas")
                o["children"].push_back({{"name", "StoryEvent"}, {"rect", {{"anchor", {0.5, 0.2}}, {"size", {200, 100}}}},
                                         {"components", json::array({{{"type", "Image"}},
                                                                     {{"type", "Button"}, {"onClick", json::array({{{"target", "Transition#ChapterTransition"},
                                                                                                                     {"method", method}}})}}})}});
        SaveStore::SetInt("Candy0", 1);
        LoadScene(scene.dump());
        StepFrames(2);
    }

    // Owns the folder that contentDir points into, so it has to outlive the fixture's own
    // teardown.
    std::unique_ptr<cwtest::TempDir> content;
};

TEST_F(ChapterTransitionTest, EachTransitionEndsTheDayIntoItsSceneAfterTheDelayAndTwoSeconds) {
    struct Case {
        const char* method;
        const char* scene;
        float delay;
        const char* previousScene;
    } cases[] = {
        {"TransitToSecondChapter", "FirstChapterToSecond", 1.0f, ""},
        {"TransitToThirdChapter", "SecondChapterToThird", 0.5f, ""},
        {"TransitToFourthChapter", "ThirdChapterToFourth", 2.0f, ""},
        {"TransitToFinal", "FinalSlideShow", 0.0f, ""},
        {"TransitToCookietron", "ToCookietron", 1.5f, "EndDayScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The previous scene name is static and outlives a scene load. Without the reset, a name
        // left by an earlier transition would fail the cases that expect it to be empty.
        SceneTransition::Reset();
        LoadDayWithTransition(c.method, c.delay);
        ClickOn("Canvas/StoryEvent");
        // At once: the way back is set and the screen fades, while the day has not ended yet.
        EXPECT_EQ(SceneTransition::_PreviousSceneName, c.previousScene);
        EXPECT_FALSE(DayData::AfterDay());
        EXPECT_EQ(Get<engine::Animator>("Canvas/Black")->currentState(), "In");
        // 0.2 seconds before the change is due. With a delay of 1 the day scene is still open at
        // 2.8 seconds, and the next wait reaches 3.1, past the 3 seconds that the delay and the
        // fade take together.
        StepSeconds(c.delay + 2 - 0.2);
        EXPECT_EQ(engine->scene().name(), "Test");
        StepSeconds(0.3);
        EXPECT_TRUE(DayData::AfterDay());
        EXPECT_EQ(engine->scene().name(), c.scene);
        EXPECT_EQ(SceneTransition::_PreviousSceneName, c.previousScene);
        // Empties the store so that progress saved when this day ended does not carry into the
        // next case.
        SaveStore::DeleteAll();
    }
}

TEST_F(ChapterTransitionTest, TheCookietronWayBackReplacesTheMenuBeforeTheDayEnds) {
    LoadDayWithTransition("TransitToCookietron", 1);
    // Set after the load, so the value is in place when the transition is called and must be
    // overwritten by it.
    SceneTransition::_PreviousSceneName = "emptymenu";  // the shop was opened from the menu earlier
    Get<ChapterTransition>("Transition")->TransitToCookietron();
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
    EXPECT_FALSE(DayData::AfterDay());
    // Past the delay of 1 and the further 2 seconds. The way back must also survive the end of the
    // day and the scene change.
    StepSeconds(3.2);
    EXPECT_EQ(engine->scene().name(), "ToCookietron");
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
}

TEST_F(ChapterTransitionTest, WithoutADayControllerATransitionDoesNothing) {
    LoadScene(R"({"objects": [{"name": "Transition", "components": [{"type": "ChapterTransition", "_delay": 0}]}]})");
    Get<ChapterTransition>("Transition")->TransitToCookietron();
    Get<ChapterTransition>("Transition")->TransitToSecondChapter();
    // With a delay of 0 a working transition would have changed the scene after 2 seconds.
    StepSeconds(3);
    EXPECT_EQ(engine->scene().name(), "Test");
    // The way back is recorded even though no day ends, and the second call leaves it as it is.
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
}

}  // namespace
