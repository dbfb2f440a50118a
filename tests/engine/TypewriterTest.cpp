/*
 * Checks how a typewriter reveals the letters of the text label on its object. Each test loads a
 * small JSON scene, assigns a text (or lets the scene supply it), steps frames of fixed length and
 * compares the label's maxVisibleCharacters and the typewriter's isTyping with times worked out by
 * hand. At speed 10 a letter takes 0.1 s, so the expected counts follow from the number of frames
 * stepped. Typing starts inside the text assignment itself, so many checks come before any frame
 * is stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "engine/ui/TypewriterModule.h"
#include "tests/support/HitCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Text;
using engine::Typewriter;

// Assigns a text to the label on its object from Update, before the typewriters run.
class TypewriterTestWriter : public engine::Component {
public:
    // Text waiting to be assigned; empty means none is waiting, so this writer cannot assign an
    // empty text.
    std::string next;
    void Update() override {
        if (next.empty()) return;
        // Needs a Text on the same object. Clearing next afterwards makes the assignment happen in
        // one frame only.
        gameObject().GetComponent<Text>()->text(next);
        next.clear();
    }
    // Nothing is bound for the scene file; the test sets next directly.
    static void Bind(engine::ClassBinder<TypewriterTestWriter>& b) {}
};
ENGINE_REGISTER_COMPONENT(TypewriterTestWriter);

// 10 letters a second: a letter every 0.1 s, two frames of 0.05 s.
const char* kLabelScene = R"({"objects":[
  {"name":"Counter","components":[{"type":"HitCounter"}]},
  {"name":"Label","rect":{"size":[800,200]},"components":[
    {"type":"Text"},
    {"type":"Typewriter","speed":10,"onTextShown":[{"target":"Counter#HitCounter","method":"Hit"}]}]}
]})";

class TypewriterTest : public cwtest::SceneFixture {
protected:
    // The handlers are attached after LoadScene, so anything raised during loading is missing from
    // started and shown.
    void Load() {
        LoadScene(kLabelScene);
        label = Get<Text>("Label");
        tw = Get<Typewriter>("Label");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(tw, nullptr);
        tw->typingStarted += [this] { ++started; };
        tw->textShown += [this] { ++shown; };
    }
    // Counts the ends of typing that arrive through the scene's onTextShown listener, separately
    // from the textShown handler behind shown.
    int SceneShown() { return Get<HitCounter>("Counter")->hits; }

    // Borrowed from the loaded scene and set by Load; tests that call LoadScene themselves leave
    // both null and look up their own components.
    Text* label = nullptr;
    Typewriter* tw = nullptr;
    int started = 0;
    // Adds up over all texts of a test, so loops that expect one event per text set it back to 0
    // first.
    int shown = 0;
};

TEST_F(TypewriterTest, VisibleLettersAfterTime) {
    Load();
    const struct {
        const char* text;
        int frames;     // of 0.05 s
        int visible;    // -1: all shown, typing over
    } cases[] = {
        // Plain text: the first letter at once, letter i > 0 at (i + 1) / speed.
        {"Hello", 0, 1}, {"Hello", 1, 1}, {"Hello", 2, 1}, {"Hello", 4, 2}, {"Hello", 5, 2}, {"Hello", 8, 4}, {"Hello", 10, -1},
        // 0.3 s after '.': H .1, i .2, '.' .3, ' ' .7, G .8, o .9.
        {"Hi. Go", 6, 3}, {"Hi. Go", 13, 3}, {"Hi. Go", 14, 4}, {"Hi. Go", 17, 5}, {"Hi. Go", 18, -1},
        // 0.15 s after ',': a .1, ',' .2, ' ' .45, b .55.
        {"a, b", 8, 2}, {"a, b", 9, 3}, {"a, b", 11, -1},
        // A run of dots pauses once, after the last; a point between digits does not pause.
        {"Wait...", 14, -1}, {"Wait... ok", 16, 7}, {"Wait... ok", 22, 8}, {"3.5 kg", 8, 4},
        // Tags are not typed and take no time: the visible text is "Red ok".
        {"<color=#FF0000>Red</color> ok", 7, 3}, {"<b>Red</b> ok", 9, 4}, {"<color=#FF0000>Red</color> ok", 12, -1},
        // Letters, not bytes.
        {"Ну что ж.", 10, 5}, {"Ну что ж.", 17, 8}, {"Ну что ж.", 18, -1},
    };
    // All cases share one label, so each assignment must restart the typing, even with an
    // unchanged text. If the "Hello" rows ran on, the one with 4 frames would stand at 0 + 1 + 2 +
    // 4 = 7 frames and show 3 letters, not 2. A pause after the last letter does not delay the
    // end: the 7 characters of "Wait..." are over at 0.7 s.
    for (auto& c : cases) {
        label->text(c.text);
        StepFrames(c.frames, 0.05);
        if (c.visible < 0) {
            EXPECT_FALSE(tw->isTyping()) << c.text << " after " << c.frames;
            EXPECT_EQ(label->maxVisibleCharacters, -1) << c.text << " after " << c.frames;
        } else {
            EXPECT_TRUE(tw->isTyping()) << c.text << " after " << c.frames;
            EXPECT_EQ(label->maxVisibleCharacters, c.visible) << c.text << " after " << c.frames;
        }
    }
}

TEST_F(TypewriterTest, TheFirstLetterShowsAtOnceWithTheBlanksBeforeItAndTheLengthStays) {
    Load();
    const struct {
        const char* text;
        // The leading blanks plus the first letter after them; tags do not count, so "<b> </b>Hi"
        // gives one blank and the H, 2.
        int atOnce;
    } cases[] = {{"Go", 1}, {"  Go", 3}, {"\n Ok", 3}, {"<b> </b>Hi", 2}, {"Ё", 1}};
    for (auto& c : cases) {
        shown = 0;
        label->text(c.text);
        EXPECT_TRUE(tw->isTyping()) << c.text;
        EXPECT_EQ(label->maxVisibleCharacters, c.atOnce) << c.text;
        // Typing still takes its letters' time: shown only when the last letter's time is up.
        const double last = tw->totalCount() / 10.0;
        // No text here has a pause character, so the last letter is due at count / speed. For "Go"
        // that is 0.2 s: 0.14 s in frames of 0.05 s stays below it even if rounded up to 0.15, and
        // two more frames reach it even if rounded down to 0.10.
        StepSeconds(last - 0.06, 0.05);
        EXPECT_TRUE(tw->isTyping()) << c.text;
        EXPECT_EQ(shown, 0) << c.text;
        StepFrames(2, 0.05);
        EXPECT_FALSE(tw->isTyping()) << c.text;
        EXPECT_EQ(shown, 1) << c.text;
    }
}

TEST_F(TypewriterTest, CountsCyrillicLetters) {
    Load();
    label->text("Привет, мир");  // 11 letters, 20 bytes
    EXPECT_EQ(tw->totalCount(), 11);
    // 0.3 s gives three letters; the comma is the seventh character, so its pause plays no part
    // yet.
    StepFrames(6, 0.05);
    EXPECT_EQ(label->maxVisibleCharacters, 3);
}

TEST_F(TypewriterTest, EndOfTypingRaisesTextShownOnce) {
    Load();
    label->text("Hey");
    EXPECT_EQ(started, 1);
    StepSeconds(0.3, 0.05);
    EXPECT_FALSE(tw->isTyping());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(SceneShown(), 1);
    // Further frames after the end must not raise the event again.
    StepSeconds(1.0, 0.05);
    EXPECT_EQ(shown, 1);
}

TEST_F(TypewriterTest, SkipShowsAllAndRaisesTextShownOnce) {
    Load();
    label->text("Hello world");
    StepFrames(4, 0.05);
    ASSERT_EQ(label->maxVisibleCharacters, 2);
    tw->Skip();
    EXPECT_FALSE(tw->isTyping());
    EXPECT_EQ(label->maxVisibleCharacters, -1);
    // visibleCount reports the real number of letters, although the label's own limit is back at
    // -1.
    EXPECT_EQ(tw->visibleCount(), 11);
    EXPECT_EQ(shown, 1);
    // A second Skip finds no typing under way and must raise nothing.
    tw->Skip();
    StepSeconds(2.0, 0.05);  // past the time the typing would have ended
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(SceneShown(), 1);
}

TEST_F(TypewriterTest, NewTextWhileTypingRestarts) {
    Load();
    label->text("Hello world");
    StepFrames(6, 0.05);
    ASSERT_EQ(label->maxVisibleCharacters, 3);
    label->text("Bye");
    EXPECT_TRUE(tw->isTyping());
    EXPECT_EQ(label->maxVisibleCharacters, 1);
    EXPECT_EQ(started, 2);
    // The time restarts from zero with the new text: 0.2 s gives 2 letters. Had the 0.3 s of the
    // first text carried over, "Bye" would be finished already.
    StepFrames(4, 0.05);
    EXPECT_EQ(label->maxVisibleCharacters, 2);
    EXPECT_EQ(shown, 0);  // not for the abandoned text
    StepFrames(2, 0.05);
    EXPECT_FALSE(tw->isTyping());
    EXPECT_EQ(shown, 1);
}

TEST_F(TypewriterTest, EmptyTextShowsAtOnce) {
    Load();
    for (const char* text : {"", "<b></b>"}) {
        shown = 0;
        // With no letters to type, textShown is raised within this call, before any frame, and
        // typingStarted is not raised at all.
        label->text(text);
        EXPECT_FALSE(tw->isTyping()) << text;
        EXPECT_EQ(label->maxVisibleCharacters, -1) << text;
        EXPECT_EQ(shown, 1) << text;
    }
    EXPECT_EQ(started, 0);
}

TEST_F(TypewriterTest, TextSetInUpdateStartsCountingFromTheNextFrame) {
    LoadScene(R"({"objects":[{"name":"L","components":[{"type":"Text"},{"type":"Typewriter","speed":10},{"type":"TypewriterTestWriter"}]}]})");
    auto* l = Get<Text>("L");
    Get<TypewriterTestWriter>("L")->next = "Hello";
    StepFrames(1, 0.1);
    EXPECT_TRUE(Get<Typewriter>("L")->isTyping());
    EXPECT_EQ(l->maxVisibleCharacters, 1);
    // The frame that assigned the text adds nothing to its time, so this one brings it to 0.1 s
    // and the next to 0.2 s, when the second letter is due.
    StepFrames(1, 0.1);
    EXPECT_EQ(l->maxVisibleCharacters, 1);
    StepFrames(1, 0.1);
    EXPECT_EQ(l->maxVisibleCharacters, 2);
}

TEST_F(TypewriterTest, NextLineFromATextShownHandler) {
    Load();
    // A text-shown handler that assigns the next line: that line starts in this frame's
    // typewriter pass: its first letter shows at once, the second a full two letters' time later.
    int lines = 0;
    tw->textShown += [&] {
        // Only the first end assigns a line; without the count, every finished line would start
        // another.
        if (++lines == 1) label->text("Second");
    };
    label->text("A");
    StepFrames(2, 0.05);  // "A" shown at 0.1 s, "Second" begins
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(tw->isTyping());
    EXPECT_EQ(label->maxVisibleCharacters, 1);
    StepFrames(3, 0.05);
    EXPECT_EQ(label->maxVisibleCharacters, 1);
    StepFrames(1, 0.05);
    EXPECT_EQ(label->maxVisibleCharacters, 2);
}

TEST_F(TypewriterTest, ScaledTypingStopsAtTimeScaleZeroUnlessUnscaled) {
    LoadScene(R"({"objects":[
      {"name":"Scaled","components":[{"type":"Text"},{"type":"Typewriter","speed":10}]},
      {"name":"Unscaled","components":[{"type":"Text"},{"type":"Typewriter","speed":10,"unscaledTime":true}]}]})");
    engine::Time::timeScale(0);
    Get<Text>("Scaled")->text("Paused");
    Get<Text>("Unscaled")->text("Paused");
    // The first letter needs no time, so the scaled label shows it even at time scale 0. The
    // unscaled one receives the full 0.3 s, hence 3 letters.
    StepFrames(6, 0.05);
    EXPECT_EQ(Get<Text>("Scaled")->maxVisibleCharacters, 1);
    EXPECT_EQ(Get<Text>("Unscaled")->maxVisibleCharacters, 3);
}

TEST_F(TypewriterTest, TypesTheInitialTextOfTheScene) {
    LoadScene(R"({"objects":[{"name":"Intro","components":[{"type":"Text","text":"Hi!"},{"type":"Typewriter","speed":10}]}]})");
    auto* l = Get<Text>("Intro");
    // Typing is already under way when LoadScene returns, with no assignment and no frame stepped.
    EXPECT_TRUE(Get<Typewriter>("Intro")->isTyping());
    EXPECT_EQ(l->maxVisibleCharacters, 1);
    StepFrames(3, 0.05);
    EXPECT_EQ(l->maxVisibleCharacters, 1);
    StepFrames(3, 0.05);
    EXPECT_EQ(l->maxVisibleCharacters, -1);
}

TEST_F(TypewriterTest, TextSetWhileInactiveTypesOnActivation) {
    LoadScene(R"({"objects":[{"name":"Box","components":[{"type":"Text"},{"type":"Typewriter","speed":10}]}]})");
    auto* box = Find("Box");
    box->SetActive(false);
    Get<Text>("Box")->text("Later");
    StepFrames(10, 0.05);
    EXPECT_FALSE(Get<Typewriter>("Box")->isTyping());
    // The text stays hidden while it waits. The 0.5 s spent inactive would cover all five letters,
    // but the time counts from activation, so 0.2 s later 2 are visible.
    EXPECT_EQ(Get<Text>("Box")->maxVisibleCharacters, 0);
    box->SetActive(true);
    EXPECT_TRUE(Get<Typewriter>("Box")->isTyping());
    StepFrames(4, 0.05);
    EXPECT_EQ(Get<Text>("Box")->maxVisibleCharacters, 2);
}

TEST_F(TypewriterTest, DisabledTypewriterShowsTextAtOnce) {
    Load();
    label->text("Hello");
    StepFrames(2, 0.05);
    // Disabling in mid-typing reveals the whole text and takes the typewriter out of the module's
    // count. Neither this nor a text assigned while disabled raises textShown.
    tw->enabled(false);
    EXPECT_EQ(label->maxVisibleCharacters, -1);
    EXPECT_EQ(engine->GetModule<engine::TypewriterModule>()->count(), 0u);
    label->text("Other");
    EXPECT_FALSE(tw->isTyping());
    EXPECT_EQ(label->maxVisibleCharacters, -1);
    EXPECT_EQ(shown, 0);
}

TEST_F(TypewriterTest, BadSettingsFailTheLoad) {
    const struct {
        const char* typewriter;
        // A part of the expected error; the errors are joined before the search, so others may
        // accompany it.
        const char* message;
    } cases[] = {
        {R"({"type":"Typewriter","speed":0})", "must be above 0"},
        {R"({"type":"Typewriter","pauses":[{"characters":".","seconds":-1}]})", "must not be negative"},
        {R"({"type":"Typewriter","pauses":[{"chars":"."}]})", "unknown field 'chars'"},
    };
    for (auto& c : cases) {
        auto errors = LoadSceneErrors(std::string(R"({"objects":[{"name":"L","components":[{"type":"Text"},)") + c.typewriter + "]}]}");
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << c.typewriter << "\n gave: " << all;
    }
}

TEST_F(TypewriterTest, CustomPausesReplaceTheDefaults) {
    LoadScene(R"({"objects":[{"name":"L","components":[{"type":"Text"},
        {"type":"Typewriter","speed":10,"pauses":[{"characters":"-","seconds":1}]}]}]})");
    auto* l = Get<Text>("L");
    l->text("a-b. c");  // a .1, '-' .2, b 1.3, '.' 1.4, ' ' 1.5 (no pause for '.')
    StepFrames(24, 0.05);
    EXPECT_EQ(l->maxVisibleCharacters, 2);
    // This reaches 1.5 s. With the default 0.3 s after '.' still in force, the blank would come at
    // 1.8 s and only 4 characters would show.
    StepFrames(6, 0.05);
    EXPECT_EQ(l->maxVisibleCharacters, 5);
}

}  // namespace
