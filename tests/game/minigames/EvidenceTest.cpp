// The evidence search and the board in the real day scene, driven by the pointer: the lens
// dragged over the hidden items, the board's cards, and the final on the last card.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/minigames/evidence/Board.h"
#include "game/minigames/evidence/HiddenItem.h"
#include "game/minigames/evidence/Spawner.h"
#include "game/presentation/Final.h"
#include "game/progress/SaveStore.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// The search runs on this day. Other dates are set or checked against it: a visitor stored with
// kDay is awaited on the day itself, and one stored with kDay + 2 is expected on day 42.
constexpr int kDay = 40;
const char* kLens = "Chapter4/Search/Lens";
const char* kMessage = "Canvas/Payment/Text";

// Each test writes a save, loads the day scene from it and then plays with the pointer only.
// OpenSearchDay has to run before the other helpers, because they look up objects of the loaded
// scene and use the driver it creates.
class EvidenceTest : public cwtest::SceneFixture {
protected:
    // A chapter-4 free day while the lieutenant's search runs, the search counted `searches` times.
    void OpenSearchDay(int searches, int language = 0, bool evidenceFound = false) {
        // The whole save is written before the scene loads, since the scene takes its state from
        // it at the start. Keys that a test needs besides these, such as the opened cards, must be
        // set before this call for the same reason.
        SaveStore::SetInt("Days", kDay);
        SaveStore::SetInt("Chapter", 4);
        SaveStore::SetInt("Language", language);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        SaveStore::SetInt("Investigator0", 1);
        // This is the number of searches before today. Loading the day adds one to it, so a test
        // that passes 0 reads 1 afterwards.
        SaveStore::SetInt("InvestigationDay", searches);
        SaveStore::SetInt("InvestigationEvidence", evidenceFound ? 1 : 0);
        LoadContentScene("Day");
        StepSeconds(0.5);
        // A new driver is made for each opened day, so that it belongs to the engine in use after
        // a restart.
        input = std::make_unique<cwtest::InputDriver>(*engine);
    }
    Vec2 Screen(Vec2 world) const { return Camera::main()->WorldToScreenPoint(world); }
    Vec2 WorldOf(const std::string& path) const {
        const Vec3 p = Find(path)->transform().position();
        return {p.x, p.y};
    }
    // Presses the lens's glass and lets it go with the glass over the item.
    void Sweep(const std::string& item) {
        // Both places are read before the drag, because the lens moves during it. The glass is
        // 0.33 units above the lens's own position, so the press has to aim there to pick it up.
        const Vec2 lens = WorldOf(kLens), to = WorldOf("Chapter4/Search/" + item);
        input->Drag(Screen({lens.x, lens.y + 0.33f}), Screen({to.x, to.y}), 12);
        StepFrames(2);
    }
    bool ShownItem(const std::string& item) const {
        // A found piece is first hidden or flying and later removed from the scene, so a null
        // result also means that it isn't shown.
        GameObject* o = Find("Chapter4/Search/" + item);
        return o && o->activeInHierarchy();
    }
    EvidenceMinigame::Spawner& spawner() const { return *Get<EvidenceMinigame::Spawner>("Chapter4/Search"); }
    Investigation::EvidenceBoard::Board& board() const {
        return *Get<Investigation::EvidenceBoard::Board>("Canvas/Chapter4/Board");
    }
    std::unique_ptr<cwtest::InputDriver> input;
};

// With no search behind it the day offers three pieces of trash and no key. The first two finds
// give the plain message and the third, which leaves nothing to find, gives the closing one.
TEST_F(EvidenceTest, FirstSearchIsTrashOnlyAndTheLastPieceSaysTryTomorrow) {
    OpenSearchDay(0);
    ASSERT_TRUE(Find(kLens)->activeInHierarchy());
    EXPECT_FALSE(ShownItem("Key"));
    // The search is counted when the day opens, before anything has been found.
    EXPECT_EQ(SaveStore::GetInt("InvestigationDay"), 1);
    Sweep("Wrapper");
    EXPECT_EQ(spawner().FoundedTrash(), 1);
    EXPECT_EQ(Shown(kMessage), "Just rubbish");
    Sweep("Paper");
    EXPECT_EQ(Shown(kMessage), "Just rubbish");
    Sweep("Cap");
    EXPECT_EQ(spawner().FoundedTrash(), 3);
    EXPECT_EQ(Shown(kMessage), "Try again tomorrow");
    // Found pieces fly off and are gone; nothing opened on the board.
    StepSeconds(1.5);
    EXPECT_EQ(Find("Chapter4/Search/Cap"), nullptr);
    EXPECT_EQ(SaveStore::GetInt("OpenedEvidence0"), 0);
    // The quest is still at 1: a search that turns up only trash doesn't finish it.
    EXPECT_EQ(SaveStore::GetInt("Investigator0"), 1);
}

TEST_F(EvidenceTest, OnlyTheLensFindsAndEachPieceCountsOnce) {
    OpenSearchDay(0);
    // A drag that starts beside the lens moves nothing and finds nothing.
    const Vec2 cap = WorldOf("Chapter4/Search/Cap");
    // The drag ends exactly on the cap, so the pointer does reach the piece. Only the missing lens
    // explains why nothing is found.
    input->Drag(Screen({cap.x + 2.5f, cap.y + 1.0f}), Screen(cap), 12);
    StepFrames(2);
    EXPECT_EQ(spawner().FoundedTrash(), 0);
    // The lens held over a piece while it flies off counts it once.
    const Vec2 lens = WorldOf(kLens);
    // The cap's place was read before the find, so it stays valid as the pointer's target after
    // the piece itself has flown away. The button is held through the 40 frames below.
    input->PressAndMove(Screen({lens.x, lens.y + 0.33f}), Screen(cap), 12);
    input->Frame(40);
    input->Release(Screen(cap));
    StepFrames(2);
    EXPECT_EQ(spawner().FoundedTrash(), 1);
}

// One earlier search makes this the second, which offers the key. The trash swept first shows that
// finding some rubbish doesn't end the search, while finding the key does, with two pieces still
// lying there.
TEST_F(EvidenceTest, SecondSearchFindsTheEvidenceClosesTheSearchAndOpensTheFirstCard) {
    OpenSearchDay(1, 1);
    ASSERT_TRUE(ShownItem("Key"));
    Sweep("Wrapper");
    EXPECT_EQ(Shown(kMessage), "Просто мусор");
    Sweep("Key");
    EXPECT_EQ(Shown(kMessage), "Это улика!");
    // The remaining trash is cleared, the quest is done and the next witness is due.
    EXPECT_FALSE(ShownItem("Paper"));
    EXPECT_FALSE(ShownItem("Cap"));
    EXPECT_FALSE(Find(kLens)->activeInHierarchy());
    EXPECT_EQ(SaveStore::GetInt("OpenedEvidence0"), 1);
    EXPECT_EQ(SaveStore::GetInt("Investigator0"), 2);
    // The next visit is stored as a day number, two days after the search: 40 + 2 = 42.
    EXPECT_EQ(SaveStore::GetInt("Reporter4dtc"), kDay + 2);
    EXPECT_EQ(board().OpenedCount(), 1);
    // The day was opened with 1 and its load made that 2. Finding the evidence adds nothing more.
    EXPECT_EQ(SaveStore::GetInt("InvestigationDay"), 2);
}

// The same three finds that close the first search must not do so here, because the key is still
// waiting to be found.
TEST_F(EvidenceTest, AllTheTrashOnTheEvidenceDayShowsNoEndMessage) {
    OpenSearchDay(1);
    for (const char* piece : {"Wrapper", "Paper", "Cap"}) Sweep(piece);
    EXPECT_EQ(spawner().FoundedTrash(), 3);
    EXPECT_EQ(Shown(kMessage), "Just rubbish");
    EXPECT_TRUE(ShownItem("Key"));
}

// Which searches offer the evidence: the first never, later ones until it has been found.
TEST_F(EvidenceTest, TheEvidenceComesOnlyOnItsDays) {
    struct Case {
        int searches;
        bool found;
        bool offered;
    };
    // The last case is the one that separates the two conditions: after two searches the key is
    // still offered if it was never found, whereas the same count with the evidence found offers
    // none.
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{5, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(std::to_string(c.searches) + (c.found ? " found" : " not found"));
        // Each case starts from a fresh engine. What the previous case left in the search count
        // and the evidence flag doesn't matter, since OpenSearchDay overwrites both.
        RestartEngine();
        OpenSearchDay(c.searches, 0, c.found);
        EXPECT_EQ(ShownItem("Key"), c.offered);
        EXPECT_TRUE(ShownItem("Wrapper"));
        EXPECT_EQ(SaveStore::GetInt("InvestigationDay"), c.searches + 1);
        if (c.searches >= 2) {
            for (const char* piece : {"Wrapper", "Paper", "Cap"}) Sweep(piece);
            // With the evidence found there is no key in the scene and the message is still the
            // plain one. The closing message therefore depends on it being the first search, not
            // on the key being absent.
            EXPECT_EQ(Shown(kMessage), "Just rubbish");  // no end message on a later search
        }
    }
}

TEST_F(EvidenceTest, TheLensStaysWhilePausedAndReturnsWhenLetGo) {
    OpenSearchDay(0);
    const Vec2 start = WorldOf(kLens);
    const Vec2 cap = WorldOf("Chapter4/Search/Cap");
    Time::timeScale(0);
    input->PressAndMove(Screen({start.x, start.y + 0.33f}), Screen(cap), 12);
    // This is checked while the pointer is still pressed. After the release the lens would be at
    // its start in any case, and the check would prove nothing about the pause.
    EXPECT_NEAR(WorldOf(kLens).x, start.x, 1e-4);
    input->Release(Screen(cap));
    Time::timeScale(1);
    StepFrames(2);
    EXPECT_EQ(spawner().FoundedTrash(), 0);
    // Picked up it follows the finger; let go it is back at its start, upright.
    input->PressAndMove(Screen({start.x, start.y + 0.33f}), Screen({0, 0}), 12);
    // The tolerance is wider than for the return below, where the lens must be exactly back in its
    // place.
    EXPECT_NEAR(WorldOf(kLens).x, 0, 0.05);
    // The lens is tilted while held, which gives the upright check after the release something to
    // prove.
    EXPECT_NE(Find(kLens)->transform().rotation(), 0);
    input->Release(Screen({0, 0}));
    StepFrames(1);
    EXPECT_NEAR(WorldOf(kLens).x, start.x, 1e-4);
    EXPECT_NEAR(WorldOf(kLens).y, start.y, 1e-4);
    EXPECT_EQ(Find(kLens)->transform().rotation(), 0);
}

// Cards 0 and 2 are stored as open with a gap between them, so a board that only restored the
// number of open cards would fail on card 1.
TEST_F(EvidenceTest, CardsOpenedBeforeAreOpenAtTheStartWithoutAMessage) {
    SaveStore::SetInt("OpenedEvidence0", 1);
    SaveStore::SetInt("OpenedEvidence2", 1);
    OpenSearchDay(2, 0, true);
    EXPECT_EQ(board().OpenedCount(), 2);
    EXPECT_TRUE(board()._evidences[0]->IsOpen());
    EXPECT_FALSE(board()._evidences[1]->IsOpen());
    EXPECT_TRUE(board()._evidences[2]->IsOpen());
    // Restoring a card is silent, unlike opening one with OpenAtIndex, which announces it.
    EXPECT_EQ(Shown(kMessage), "");
    // The board's button shows the cards.
    ClickOn("Canvas/Chapter4/BoardButton");
    StepFrames(2);
    EXPECT_TRUE(Find("Canvas/Chapter4/Board/Panel/Card2/Opened")->activeInHierarchy());
    EXPECT_TRUE(Find("Canvas/Chapter4/Board/Panel/Card1/Closed")->activeInHierarchy());
    EXPECT_FALSE(Find("Canvas/Chapter4/Board/Panel/Card1/Label")->activeInHierarchy());
}

TEST_F(EvidenceTest, ACardOpenedTwiceStaysOpenAndAMissingCardChangesNothing) {
    OpenSearchDay(2, 0, true);
    board().OpenAtIndex(1);
    EXPECT_EQ(Shown(kMessage), "New evidence unlocked");
    board().OpenAtIndex(1);
    // The second call neither raises the count nor closes the card again.
    EXPECT_EQ(board().OpenedCount(), 1);
    EXPECT_EQ(SaveStore::GetInt("OpenedEvidence1"), 1);
    board().OpenAtIndex(4);  // the board has four cards
    board().OpenAtIndex(-1);
    EXPECT_EQ(board().OpenedCount(), 1);
    // An index outside the four cards must not leave a flag in the save either. The count alone
    // wouldn't reveal one.
    EXPECT_FALSE(SaveStore::HasKey("OpenedEvidence4"));
}

// The last card: the lieutenant's last phrase opens it and plays the final, whose walk into the
// light ends the day into the closing slide show.
TEST_F(EvidenceTest, TheLastCardPlaysTheFinalIntoTheClosingSlideShow) {
    // Cards 0 to 2 are open, so card 3 is the only one left and opening it completes the board.
    for (int i = 0; i < 3; ++i) SaveStore::SetInt("OpenedEvidence" + std::to_string(i), 1);
    SaveStore::SetInt("Investigator0", 2);
    // His visit is set to the day being opened, so his bubble is expected within the first
    // seconds.
    SaveStore::SetInt("Investigator1dtc", kDay);
    OpenSearchDay(2, 0, true);
    Final* final = Get<Final>("Chapter4/Final");
    ASSERT_NE(final, nullptr);
    const char* bubble = "Canvas/Chapter4/BubbleInvestigator1";
    ASSERT_TRUE(StepUntil([&] { return Find(bubble)->activeInHierarchy(); }, 5));
    // Each round clicks the bubble if it is up and waits half a second. The limit of 12 rounds,
    // about 6 seconds, makes the test fail instead of hanging if the final never starts.
    for (int i = 0; i < 12 && !final->Launched(); ++i) {
        if (Find(bubble)->activeInHierarchy()) ClickOn(bubble);
        StepSeconds(0.5);
    }
    ASSERT_TRUE(final->Launched());
    EXPECT_EQ(board().OpenedCount(), 4);
    EXPECT_EQ(SaveStore::GetInt("OpenedEvidence3"), 1);
    // Find also returns inactive objects, so the pointer can be taken before the figure appears
    // and then polled.
    GameObject* podvalny = Find("Chapter4/FinalScene/Podvalny");
    ASSERT_TRUE(StepUntil([&] { return podvalny->activeInHierarchy(); }, 4));
    EXPECT_FALSE(Find("Canvas/Chapter4/Board")->activeInHierarchy());
    EXPECT_TRUE(Find("Canvas/Chapter4/BubblePodvalny")->activeInHierarchy());
    // The goal is read once, while the walker's position is read anew at each poll. He counts as
    // arrived when both coordinates are within 0.001 of the light.
    const Vec2 light = WorldOf("Chapter4/FinalScene/Light");
    ASSERT_TRUE(StepUntil([&] { return !Find("Canvas/Chapter4/BubblePodvalny")->activeInHierarchy(); }, 5));
    ASSERT_TRUE(StepUntil([&] {
        const Vec2 p = WorldOf("Chapter4/FinalScene/Podvalny");
        return std::abs(p.x - light.x) < 1e-3f && std::abs(p.y - light.y) < 1e-3f;
    }, 5));
    // The day scene is replaced here, so the object pointers taken from it above must not be used
    // after this wait.
    ASSERT_TRUE(StepUntil([&] { return engine->scene().name() == "FinalSlideShow"; }, 8));
}

// The load has to report exactly one error in both wrong setups: a reference to a component of an
// unsuitable type, here a SpriteRenderer, and no reference at all.
TEST_F(EvidenceTest, AHiddenItemWithoutAFindBehaviourStopsTheLoad) {
    const auto errors = LoadSceneErrors(R"({"objects": [
      {"name": "Junk", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "isTrigger": true},
                                      {"type": "EvidenceMinigame::HiddenItem", "_foundMonoBehavior": "Junk#SpriteRenderer"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Junk needs to implement IFoundBehavior"), std::string::npos) << errors[0];
    const auto none = LoadSceneErrors(R"({"objects": [
      {"name": "Junk", "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "EvidenceMinigame::HiddenItem"}]}]})");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].find("needs to implement IFoundBehavior"), std::string::npos) << none[0];
}

}  // namespace
