/*
 * Drives a narrator through clicks on its speech bubble and checks the pieces around it.
 * StartTalking shows the bubble and types the first phrase; a click during typing completes the
 * phrase, a click after it moves on, and the click after the last phrase hides the bubble and
 * fires the told callback. The typing state comes from a tracker beside the typewriter, which is
 * tested separately here. The last two tests cover a title that glides in and the replacement of
 * customers' greetings on the first day.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/Customer.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/Narrator.h"
#include "game/story/dialogue/PhraseTyper.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "game/story/dialogue/TitleActor.h"
#include "game/story/firstdays/FirstDayPhrases.h"
#include "tests/support/SceneFixture.h"

class NarratorTest : public cwtest::SceneFixture {
protected:
    // A narrator whose bubble covers the middle of the screen; `told` counts its silences.
    void LoadNarrator(const std::string& ru, const std::string& en) {
        // The ru and en arguments are pasted in as raw JSON arrays, so a caller passes brackets
        // and quotes too. The told callback does nothing but activate Counter, which starts
        // inactive.
        LoadScene(R"({"objects":[
          {"name":"Main Camera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
          {"name":"Story","components":[
             {"type":"PhrasesNumerator"},
             {"type":"Narrator","_bubble":"Canvas/Bubble","_label":"Canvas/Bubble/Label","_phrases":"Story",
              "_phraseTyper":"Canvas/Bubble/Label","_textRu":)" + ru + R"(,"_textEn":)" + en + R"(,
              "_told":[{"target":"Counter","method":"SetActive","arg":true}]}]},
          {"name":"Counter","active":false},
          {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
             {"name":"Bubble","active":false,"rect":{"anchor":[0.5,0.5],"size":[800,300]},
              "components":[{"type":"Image"},{"type":"Button"}],
              "children":[{"name":"Label","rect":{"stretch":true},
                           "components":[{"type":"Text"},{"type":"Typewriter","speed":20},{"type":"PhraseTyper"}]}]}]}]})");
        narrator = Get<Narrator>("Story");
        label = Get<engine::Text>("Canvas/Bubble/Label");
    }
    void ClickBubble() { ClickOn("Canvas/Bubble"); }
    bool Typing() const { return Get<PhraseTyper>("Canvas/Bubble/Label")->IsTyping(); }
    bool BubbleShown() const { return Find("Canvas/Bubble")->activeSelf(); }
    // Counter stays on once activated, so a test that wants to observe a further silence has to
    // switch it off first.
    bool Told() const { return Find("Counter")->activeSelf(); }

    Narrator* narrator = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(NarratorTest, ClickCompletesTheTypingPhraseThenAdvances) {
    LoadNarrator(R"(["Первая фраза подлиннее.","Вторая."])", R"(["The first, somewhat longer phrase.","The second."])");
    narrator->StartTalking();
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(label->text(), "The first, somewhat longer phrase.");
    // Three frames are enough to start the typing but not to finish it; fewer than 10 of the
    // phrase's characters may be visible by then.
    StepFrames(3);
    ASSERT_TRUE(Typing());
    EXPECT_LT(label->maxVisibleCharacters, 10);

    ClickBubble();  // completes, does not advance
    EXPECT_FALSE(Typing());
    EXPECT_EQ(label->text(), "The first, somewhat longer phrase.");
    // A completed phrase has its character limit lifted, which the label shows as -1 and not as
    // the phrase's length.
    EXPECT_EQ(label->maxVisibleCharacters, -1);

    ClickBubble();  // advances
    EXPECT_EQ(label->text(), "The second.");
    EXPECT_TRUE(Typing());
    // This time the phrase finishes by itself, so the next click counts as an advance and not as a
    // completion.
    StepSeconds(2);
    EXPECT_FALSE(Typing());

    ClickBubble();  // after the last phrase: silence
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(Told());
    EXPECT_FALSE(narrator->talking());
}

TEST_F(NarratorTest, SinglePhraseNarratorFallsSilentOnTheFirstClickAfterIt) {
    LoadNarrator(R"(["Одна."])", R"(["One."])");
    narrator->StartTalking();
    // Without this wait the click would merely complete the typing, and the narrator would still
    // be talking.
    StepSeconds(1);
    EXPECT_FALSE(Typing());
    EXPECT_FALSE(Told());
    ClickBubble();
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(Told());
}

TEST_F(NarratorTest, StartingAgainRestartsInTheCurrentLanguage) {
    LoadNarrator(R"(["Раз.","Два."])", R"(["One.","Two."])");
    narrator->StartTalking();
    StepSeconds(1);
    ClickBubble();
    EXPECT_EQ(label->text(), "Two.");
    // The language changes in the middle of a talk. The restart has to go back to the first phrase
    // as well as read the language anew, hence "Раз." and not "Два.".
    SaveStore::SetInt("Language", 1);
    narrator->StartTalking();
    EXPECT_EQ(label->text(), "Раз.");
    StepSeconds(1);
    ClickBubble();
    EXPECT_EQ(label->text(), "Два.");
    StepSeconds(1);
    ClickBubble();
    EXPECT_TRUE(Told());
    // The listener went with the silence: a stray click on a shown bubble changes nothing.
    Find("Counter")->SetActive(false);
    // The bubble is shown by hand, without StartTalking, so any reaction to the click would have
    // to come from a listener left behind by the finished talk.
    Find("Canvas/Bubble")->SetActive(true);
    ClickBubble();
    EXPECT_FALSE(Told());
}

TEST_F(NarratorTest, NoPhraseInTheLanguageMeansSilenceAtOnce) {
    LoadNarrator(R"([])", R"([])");
    narrator->StartTalking();
    // The bubble must not stay open with nothing to say, and the callback still fires, so whatever
    // waits for the end of the talk is not left hanging.
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(Told());
}

TEST_F(NarratorTest, TypingTrackerFollowsOnlyWhileShown) {
    LoadNarrator(R"(["а"])", R"(["a"])");
    auto* typer = Get<PhraseTyper>("Canvas/Bubble/Label");
    auto* typewriter = Get<engine::Typewriter>("Canvas/Bubble/Label");
    Find("Canvas/Bubble")->SetActive(true);
    // Setting a text while the bubble is shown is what marks the tracker as typing.
    label->text("Some words to type.");
    EXPECT_TRUE(typer->IsTyping());
    Find("Canvas/Bubble")->SetActive(false);
    // The event is raised by hand to separate the tracker from the typewriter's timing. While
    // hidden it misses the event, so its typing state stays as it was; the same event after
    // showing the bubble again clears it.
    typewriter->textShown.Invoke();  // hidden: not listening
    EXPECT_TRUE(typer->IsTyping());
    Find("Canvas/Bubble")->SetActive(true);
    typewriter->textShown.Invoke();
    EXPECT_FALSE(typer->IsTyping());
}

TEST_F(NarratorTest, TitleGlidesToTheMiddleThenReports) {
    LoadScene(R"({"objects":[{"name":"Title","transform":{"position":[2,6,0]},
        "components":[{"type":"TitleActor","_emergenceDuration":1.5,"_showed":[{"target":"Done","method":"SetActive","arg":true}]}]},
        {"name":"Done","active":false}]})");
    Get<TitleActor>("Title")->Show();
    // Half of the 1.5 second glide. With sine ease-out the title has covered sin(45°), about 0.707
    // of the way, so its height is near 6 * 0.293 = 1.76.
    StepSeconds(0.75);
    const float y = Find("Title")->transform().position().y;
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 6 * (1 - 0.7071f) + 0.1f);  // sine ease-out is past 70% at half time
    EXPECT_FALSE(Find("Done")->activeSelf());
    // The total is now 1.55 seconds, just past the duration, so the title must have landed and
    // reported. Its x stays at 2, since the glide changes the height alone.
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(Find("Title")->transform().position().y, 0);
    EXPECT_FLOAT_EQ(Find("Title")->transform().position().x, 2);
    EXPECT_TRUE(Find("Done")->activeSelf());
}

TEST_F(NarratorTest, FirstDayGreetingsReplaceOnlyTheGreetings) {
    LoadScene(R"({"objects":[
      {"name":"Hub","components":[{"type":"CustomersHub","_customers":["A","B"]},
         {"type":"FirstDayPhrases","_customersHub":"Hub",
          "_replicas":{"_localizatedReplicas":[{"_replicas":["First day hello"]},{"_replicas":["Привет в первый день"]}]}}]},
      {"name":"A","components":[{"type":"Customer"},{"type":"NPC::Dialogue::ReplicasHub",
         "_start":{"_localizatedReplicas":[{"_replicas":["A hi"]},{"_replicas":["А привет"]}]},
         "_success":{"_localizatedReplicas":[{"_replicas":["A thanks"]},{"_replicas":["А спасибо"]}]}}]},
      {"name":"B","active":false,"components":[{"type":"Customer"},{"type":"NPC::Dialogue::ReplicasHub"}]}]})");
    // B is inactive at this moment, so Apply has to reach customers whose objects are switched
    // off.
    Get<FirstDayPhrases>("Hub")->Apply();
    auto* a = Get<NPC::Dialogue::ReplicasHub>("A");
    EXPECT_EQ(a->GetRandomStartReplica(), "First day hello");
    EXPECT_EQ(a->GetRandomSuccessReplica(), "A thanks");
    // B's components come to life only now, after Apply; the new greeting must survive that.
    Find("B")->SetActive(true);
    EXPECT_EQ(Get<NPC::Dialogue::ReplicasHub>("B")->GetRandomStartReplica(), "First day hello");
}
