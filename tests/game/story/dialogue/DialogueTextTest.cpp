/*
 * Checks the texts that characters speak, from the language choice down to the single phrase. The
 * stored "Language" value decides between an English and a Russian list, the builder packs such
 * lists into pools, and a hub draws from its pools by situation. The language and pool order
 * differ from the argument order in places, so the tests pin both down. Scene-based cases load a
 * hub or numerator from JSON and then call it directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/dialogue/PhrasesNumerator.h"
#include "game/story/dialogue/ReplicasBuilder.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "tests/support/SceneFixture.h"

using NPC::Dialogue::Replicas;
using NPC::Dialogue::ReplicasBuilder;
using NPC::Dialogue::ReplicasHub;

class DialogueTextTest : public cwtest::SceneFixture {};

TEST_F(DialogueTextTest, LanguageIndexPicksRussianOnlyForOne) {
    LocalisedText t{"Привет", "Hello"};
    // Only a stored 1 selects Russian; an absent key, 0, 2 and -1 all fall back to English.
    struct { int stored; bool set; const char* expected; } cases[] = {
        {0, false, "Hello"}, {1, true, "Привет"}, {0, true, "Hello"}, {2, true, "Hello"}, {-1, true, "Hello"}};
    for (auto& c : cases) {
        // Deleting the key first keeps the value of the previous row from leaking into the unset
        // case.
        SaveStore::DeleteKey("Language");
        if (c.set) SaveStore::SetInt("Language", c.stored);
        EXPECT_EQ(t.Get(), c.expected) << c.stored;
    }
    std::vector<std::string> ru{"а", "б"}, en{"a", "b", "c"};
    SaveStore::SetInt("Language", 1);
    // Addresses are compared, so Pick must hand back one of the two lists itself and not a copy,
    // even when their lengths differ.
    EXPECT_EQ(&LocalisedText::Pick(ru, en), &ru);
    SaveStore::SetInt("Language", 0);
    EXPECT_EQ(&LocalisedText::Pick(ru, en), &en);
}

TEST_F(DialogueTextTest, BuiltPoolHoldsEnglishFirstAndRussianSecond) {
    // BuildReplica takes Russian first and English second, yet language index 0 of the result is
    // English and 1 is Russian.
    Replicas r = ReplicasBuilder::BuildReplica({"раз", "два", "три"}, {"one", "two"});
    EXPECT_EQ(r.Language(0).languageName(), "En");
    EXPECT_EQ(r.Language(1).languageName(), "Ru");
    EXPECT_EQ(r.GetConcreteReplica(0, 1), "two");
    EXPECT_EQ(r.GetConcreteReplica(1, 2), "три");
    EXPECT_EQ(r.GetConcreteReplica(0, 2), "");  // past the English list
    std::set<std::string> drawn;
    // With 200 draws from three phrases, missing one by chance is practically ruled out as long as
    // the draw is roughly even.
    for (int i = 0; i < 200; ++i) drawn.insert(r.GetRandomReplica(1));
    EXPECT_EQ(drawn, (std::set<std::string>{"раз", "два", "три"}));  // every Russian phrase, no English one
    drawn.clear();
    for (int i = 0; i < 200; ++i) drawn.insert(r.GetRandomReplica(0));
    EXPECT_EQ(drawn, (std::set<std::string>{"one", "two"}));
    EXPECT_EQ(ReplicasBuilder::BuildReplica({}, {}).GetRandomReplica(1), "");  // empty pool: empty text
}

TEST_F(DialogueTextTest, HubReadsTheLanguageOnceWhenItWakes) {
    // The language has to be stored before the load, because the hub keeps what it read on waking;
    // the switch to 0 below must not alter its answers.
    SaveStore::SetInt("Language", 1);
    LoadScene(R"({"objects":[{"name":"C","components":[{"type":"NPC::Dialogue::ReplicasHub",
        "_start":{"_localizatedReplicas":[{"_languageName":"En","_replicas":["Hi"]},{"_languageName":"Ru","_replicas":["Здравствуйте"]}]},
        "_news":{"_localizatedReplicas":[{"_replicas":["News!"]},{"_replicas":["Новость!"]}]}}]}]})");
    auto* hub = Get<ReplicasHub>("C");
    ASSERT_NE(hub, nullptr);
    SaveStore::SetInt("Language", 0);
    EXPECT_EQ(hub->GetRandomStartReplica(), "Здравствуйте");
    EXPECT_EQ(hub->GetRandomNews(), "Новость!");
    EXPECT_EQ(hub->GetRandomWaitingReplica(), "");
}

TEST_F(DialogueTextTest, BuilderFillsFivePoolsAndLeavesNews) {
    // Only news is filled in beforehand, so any change to it by Build would show.
    LoadScene(R"({"objects":[{"name":"C","components":[{"type":"NPC::Dialogue::ReplicasHub",
        "_news":{"_localizatedReplicas":[{"_replicas":["old news"]},{"_replicas":["старая новость"]}]}}]}]})");
    auto* hub = Get<ReplicasHub>("C");
    ReplicasBuilder b;
    b._startReplicasEn = {"start"};
    b._waitingReplicasEn = {"wait"};
    b._successReplicasEn = {"thanks"};
    b._failTimeReplicasEn = {"too slow"};
    b._failWeightReplicasEn = {"short"};
    b._startReplicasRu = {"старт"};
    b.Build(*hub);
    EXPECT_EQ(hub->GetRandomStartReplica(), "start");
    EXPECT_EQ(hub->GetRandomWaitingReplica(), "wait");
    EXPECT_EQ(hub->GetRandomSuccessReplica(), "thanks");
    EXPECT_EQ(hub->GetRandomFailTimeReplica(), "too slow");
    EXPECT_EQ(hub->GetRandomFailWeightReplica(), "short");
    EXPECT_EQ(hub->GetRandomNews(), "old news");
    // The draws above come out in English, so the Russian start phrase is read by its explicit
    // language and position.
    EXPECT_EQ(hub->start().GetConcreteReplica(1, 0), "старт");
    b.Clear();
    EXPECT_TRUE(b._startReplicasRu.empty());
    EXPECT_TRUE(b._failWeightReplicasEn.empty());
}

TEST_F(DialogueTextTest, NumeratorWalksThePhrasesOnce) {
    LoadScene(R"({"objects":[{"name":"N","components":[{"type":"PhrasesNumerator"}]}]})");
    auto* n = Get<PhrasesNumerator>("N");
    EXPECT_FALSE(n->HasNext());
    n->Phrases({"a", "b"});
    ASSERT_TRUE(n->HasNext());
    EXPECT_EQ(n->GetNext(), "a");
    EXPECT_EQ(n->GetNext(), "b");
    EXPECT_FALSE(n->HasNext());
    // Reading past the end gives an empty text and leaves the index on the last phrase, here 1;
    // Clear is what takes it back to -1.
    EXPECT_EQ(n->GetNext(), "");
    EXPECT_EQ(n->index(), 1);
    n->Clear();
    EXPECT_EQ(n->index(), -1);
    EXPECT_TRUE(n->Phrases().empty());
}
