// The third chapter's tasks in the shipped day scene, driven through pointer events: the apple
// tree, the club members' photos, the cookie-only shop and the strange scales' day.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/minigames/chapter3/ThirdChapterQuests.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/settings/SwitchLanguge.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

// Loads a day of the third chapter from keys written to the save store, acts on it through clicks
// and weighings, and reads the outcome back from the store, the journal notes and the sprites.
// Keys have to be stored before LoadChapterDay, since the scene starts from them. WaitFor polls
// AtCounter until a suitable customer stands there, and TalkThrough clears a character's bubble;
// the tests press the watering can, the camera or the scales in between. A key planted with an
// unlikely value, such as 90, shows later whether the game wrote to it.
class ThirdChapterTest : public storytest::StoryDayFixture {
protected:
    DayLogic* TheDay() { return Get<DayLogic>("Day"); }
    // Yields null until a customer is really present: active in the hierarchy, with HasClient set
    // and no bandit in the way. That makes it usable as a polling condition. A day must be loaded
    // first, because the DayLogic is dereferenced straight away.
    Customer* AtCounter() {
        DayLogic& d = *TheDay();
        Customer* c = d.CurrentCustomer();
        return c && c->gameObject().activeInHierarchy() && d.HasClient && !d.BanditCustomer ? c : nullptr;
    }
    // A chapter-3 day on which the given quests run and nobody opens the day.
    void LoadChapterDay(int days, std::vector<const char*> running, int language = 0) {
        SaveStore::SetInt("Chapter", 3);
        // A stored 1 means the quest is running. The fifth watering below moves Ded3_0 on to 2, so
        // 1 is the state from which the quest can still advance.
        for (const char* q : running) SaveStore::SetInt(q, 1);
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        // Loading comes last so that the scene wakes up with all the keys above in place. The day
        // number matters to callers: with 30 passed in, a follow-up visit is stored as 31.
        LoadShippedDay(days, language);
    }
    // The journal note's text as the closed journal keeps it.
    std::string Note(int arc, int language = 0) {
        // Reads the component's language fields, not the drawn text, so the journal need not be
        // opened. Language 1 picks the Russian text and any other value the English one. A missing
        // note gives an empty string, which fails a comparison instead of crashing.
        auto* l = Get<SwitchLanguge>("Canvas/Story/Journal/Page3/Arc" + std::to_string(arc) + "/Note0");
        return l ? (language == 1 ? l->RussianVer : l->EnglishVer) : std::string();
    }
    std::string TreeSprite() {
        auto* image = Get<engine::Image>("Canvas/Chapter3/AppleTree");
        // An absent image or sprite gives an empty id, so a broken scene shows up as a failed
        // comparison.
        return image && image->sprite ? image->sprite->id : std::string();
    }
    // Clicks a character's bubble until it has said everything and left.
    void TalkThrough(const std::string& bubble) {
        // Twelve rounds is a cap: a bubble that never closes ends the loop too, so callers have to
        // check the effect they expect. The bubble object itself must exist, as the result of Find
        // is used unchecked.
        for (int i = 0; i < 12 && Find(bubble)->activeInHierarchy(); ++i) {
            TypedOut(bubble + "/Text");
            // The bubble may have closed while its text was being typed out, so its state is read
            // again before the click.
            if (Find(bubble)->activeInHierarchy()) ClickOn(bubble);
            StepFrames(3);
        }
    }
    // Waits until a customer of the wanted kind stands at the counter; the others are let go
    // unserved (their patience runs out).
    Customer* WaitFor(const std::function<bool(Customer*)>& wanted, double seconds = 400) {
        Customer* c = nullptr;
        // The lambda stores each polled customer in the outer variable, so the match is still at
        // hand after the wait. The null check stands before the call, which keeps the predicate
        // from ever receiving null.
        StepUntil([&] { return (c = AtCounter()) && wanted(c); }, seconds);
        // After a timeout the variable holds whoever was polled last, perhaps an unwanted
        // customer. Asking the predicate again turns that case into null.
        return c && wanted(c) ? c : nullptr;
    }
};

// ---- the apple tree ----

TEST_F(ThirdChapterTest, TheSecondWateringOnOneDayChangesNothing) {
    SaveStore::SetInt("WateringAmount", 3);
    // 90 stands in for a date the game would not choose here. A finished tree would overwrite it
    // with 31, so finding 90 at the end proves no visit was scheduled.
    SaveStore::SetInt("Ded3_1dtc", 90);
    LoadChapterDay(30, {"Ded3_0"});
    ASSERT_TRUE(Find("Canvas/Chapter3/WateringCan")->activeInHierarchy());
    ASSERT_TRUE(Find("Canvas/Chapter3/AppleTree")->activeInHierarchy());
    // Five waterings are needed and three are stored, which leaves 5 - 3 = 2.
    EXPECT_EQ(Note(1), "Waterings left:2");
    EXPECT_EQ(TreeSprite(), "chapter3/tree_1");

    ClickOn("Canvas/Chapter3/WateringCan");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("WateringAmount"), 4);
    EXPECT_EQ(TreeSprite(), "chapter3/tree_2");
    EXPECT_EQ(Note(1), "Waterings left:1");

    // The second press on the same day must leave the count at 4. Were it counted, the total would
    // reach 5, the quest would finish and Ded3_0 would no longer be 1.
    ClickOn("Canvas/Chapter3/WateringCan");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("WateringAmount"), 4);
    EXPECT_EQ(Note(1), "Waterings left:1");
    EXPECT_EQ(SaveStore::GetInt("Ded3_0"), 1);
    EXPECT_EQ(SaveStore::GetInt("Ded3_1dtc"), 90);
}

TEST_F(ThirdChapterTest, TheFifthWateringOnANewDayFinishesTheTreeAndBringsGrandpaBack) {
    SaveStore::SetInt("WateringAmount", 4);
    LoadChapterDay(30, {"Ded3_0"}, 1);
    EXPECT_EQ(Note(1, 1), "Поливов осталось:1");
    ClickOn("Canvas/Chapter3/WateringCan");
    StepFrames(2);
    // The stored 4 becomes 5, which completes the tree: the quest moves from 1 to 2 and the next
    // visit is set for the day after the loaded one, 30 + 1 = 31.
    EXPECT_EQ(SaveStore::GetInt("WateringAmount"), 5);
    EXPECT_EQ(SaveStore::GetInt("Ded3_0"), 2);
    EXPECT_EQ(SaveStore::GetInt("Ded3_1dtc"), 31);
    EXPECT_EQ(SaveStore::GetInt("QuestApple0"), 1);
    EXPECT_EQ(Note(1, 1), "Поливов осталось:0");
}

TEST_F(ThirdChapterTest, TheTreeGrowsWithTheStoredWaterings) {
    // Five waterings over three looks: 0 bare, 1 to 3 in leaf, 4 and 5 with apples.
    const std::pair<int, const char*> cases[] = {{0, "chapter3/tree_0"}, {1, "chapter3/tree_1"}, {3, "chapter3/tree_1"},
                                                 {4, "chapter3/tree_2"}, {5, "chapter3/tree_2"}};
    // Each round stores the amount and reloads the day, so the look is checked as it is chosen on
    // loading, without a click. The pairs 1 and 3, and 4 and 5, pin both ends of the two later
    // looks.
    for (auto [amount, look] : cases) {
        SaveStore::SetInt("WateringAmount", amount);
        LoadChapterDay(30, {"Ded3_0"});
        EXPECT_EQ(TreeSprite(), look) << amount;
    }
}

// ---- the photos ----

TEST_F(ThirdChapterTest, APhotoOfAnOrdinaryCustomerOrOfAMemberAlreadyTakenAddsNothing) {
    // One photo is already counted, and member 1 is marked as its subject. With three photos
    // needed, the note therefore starts at 3 - 1 = 2.
    SaveStore::SetInt("CultAmountPhotos", 1);
    SaveStore::SetInt("CultMember1", 1);
    SaveStore::SetInt("CultMemberIndex", 1);  // the first member to come is the one already taken
    SaveStore::SetInt("Police3_1dtc", 90);
    LoadChapterDay(30, {"Police3_0"});
    ASSERT_TRUE(Find("Canvas/Chapter3/Camera")->activeInHierarchy());
    EXPECT_EQ(Note(2), "Club members to photograph:2");
    auto* photos = Get<ThirdChapterQuests::PolicemanPhotos>("Chapter3/Quests");
    // Positions in this list match the numbers in the keys: photographing adepts[2] sets
    // CultMember2.
    const auto& adepts = photos->_adepts;
    auto isAdept = [&](Customer* c) { return std::find(adepts.begin(), adepts.end(), c) != adepts.end(); };

    Customer* ordinary = WaitFor([&](Customer* c) { return !isAdept(c); });
    ASSERT_NE(ordinary, nullptr);
    ClickOn("Canvas/Chapter3/Camera");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("CultAmountPhotos"), 1);

    Customer* taken = WaitFor(isAdept);
    ASSERT_EQ(taken, adepts[1]);
    ClickOn("Canvas/Chapter3/Camera");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("CultAmountPhotos"), 1);

    // The member already taken may still be standing at the counter, and the wait would then end
    // at once with the same customer. Excluding that pointer forces it to go on to the next
    // member.
    Customer* fresh = WaitFor([&](Customer* c) { return isAdept(c) && c != taken; });
    ASSERT_EQ(fresh, adepts[2]);
    ClickOn("Canvas/Chapter3/Camera");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("CultAmountPhotos"), 2);
    EXPECT_EQ(SaveStore::GetInt("CultMember2"), 1);
    EXPECT_EQ(Note(2), "Club members to photograph:1");
    // Two photos are still one short of three, so the planted 90 has to survive.
    EXPECT_EQ(SaveStore::GetInt("Police3_1dtc"), 90);
    // The index went from 1 to 3 because two members came. It moves with arrivals, not with
    // counted photos: the first of the two added nothing to the total.
    EXPECT_EQ(SaveStore::GetInt("CultMemberIndex"), 3);
}

TEST_F(ThirdChapterTest, TheThirdDistinctMemberCallsTheLieutenantOnce) {
    SaveStore::SetInt("CultAmountPhotos", 2);
    SaveStore::SetInt("CultMember0", 1);
    SaveStore::SetInt("CultMember1", 1);
    // Starting at index 2 makes the one member without a stored photo the next to come, which
    // spares the test two earlier visits.
    SaveStore::SetInt("CultMemberIndex", 2);
    LoadChapterDay(30, {"Police3_0"});
    auto* photos = Get<ThirdChapterQuests::PolicemanPhotos>("Chapter3/Quests");
    Customer* member = WaitFor([&](Customer* c) { return c == photos->_adepts[2]; });
    ASSERT_NE(member, nullptr);
    ClickOn("Canvas/Chapter3/Camera");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("CultAmountPhotos"), 3);
    // The third photo sets the lieutenant's visit for the following day, 30 + 1 = 31.
    EXPECT_EQ(SaveStore::GetInt("Police3_1dtc"), 31);
    EXPECT_EQ(SaveStore::GetInt("QuestPhotos0"), 1);
    // Another press on the same member neither counts nor calls the lieutenant again.
    SaveStore::SetInt("Police3_1dtc", 77);
    // The date has just been changed from 31 to 77, so a repeated call would be visible as 31
    // coming back. Without that change a second identical write could not be noticed.
    ClickOn("Canvas/Chapter3/Camera");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("CultAmountPhotos"), 3);
    EXPECT_EQ(SaveStore::GetInt("Police3_1dtc"), 77);
}

// ---- the cookie-only shop ----

TEST_F(ThirdChapterTest, TheCookieOnlyShopSellsTheTemplateCookieWhenNoneWasPainted) {
    // All sixteen goods start at 1, so the -2 found after loading must have been written by the
    // day itself.
    for (int i = 0; i < 16; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
    SaveStore::SetInt("CandyCookie", 0);  // no painted cookie, no picture file
    SaveStore::SetInt("Bankir_3_0", 1);
    LoadChapterDay(30, {});
    DayLogic& day = *TheDay();
    EXPECT_TRUE(day.IsCandiesDisabled());
    // Four goods spread over the range 0 to 15 stand for the whole set.
    for (int i : {0, 5, 10, 15}) EXPECT_EQ(SaveStore::GetInt("Candy" + std::to_string(i)), -2) << i;
    ASSERT_EQ(day.AvailablePool.size(), 1u);
    EXPECT_EQ(day.AvailablePool.front(), day.Cookie);
    auto* templateLook = day.Cookie->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(templateLook, nullptr);
    for (engine::Sprite* s : day.AvailableSprites) EXPECT_EQ(s, templateLook->sprite);

    // The customer asks for it with a cookie-only greeting, is served on the scales, pays, and
    // then complains about the factory with a glum face.
    Customer* c = WaitFor([](Customer*) { return true; });
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return day.ThatRandom && day.ThatRandom->activeInHierarchy(); }, 10));
    StepFrames(2);
    const std::string greeting = c->text ? c->text->text() : "";
    const std::vector<std::string> asks = {"Only cookies today? Where have the sweets gone?", "No caramels? Then a cookie, please.",
                                           "The shelves are empty! One of your cookies, then."};
    // Only the first line of the greeting is compared. If there is no line break, find returns
    // npos and substr keeps the whole text.
    const std::string ask = greeting.substr(0, greeting.find('\n'));
    EXPECT_NE(std::find(asks.begin(), asks.end(), ask), asks.end()) << greeting;
    auto* look = day.ThatRandom->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->sprite, templateLook->sprite);

    const float before = day.DuringDayMoney;
    PutOnPan({day.ThatRandom}, LeftPot());
    // The weight is read from the pan after the order was placed on it, so the counterweights are
    // worked out from what the scales themselves report.
    const float order = LeftPot().Weight;
    std::vector<engine::GameObject*> weights;
    // The weight is turned into thousandths and rounded, because a float such as 0.775 times 1000
    // may land just below 775 and a plain cast would cut it to 774.
    int left = static_cast<int>(std::lround(order * 1000));
    // Goes from the heaviest weight down and takes each one at most once. An order of 400 gives
    // 250, then 100, then 50: 200 is skipped because only 150 is left at that point.
    for (int g : {1000, 500, 250, 200, 100, 50, 25})
        if (left >= g) {
            weights.push_back(Weight(g));
            left -= g;
        }
    // A rest means these weights cannot balance the order, for example when it is no multiple of
    // 25. Stopping here names the order's weight instead of failing later at the payment.
    ASSERT_EQ(left, 0) << order;
    PutOnPan(weights, RightPot());
    ClickOn(&day.ConfirmButton->gameObject());
    StepFrames(3);
    EXPECT_GT(day.DuringDayMoney, before);
    const std::vector<std::string> complaints = {"The factory's toffee tastes of cardboard now...",
                                                 "Thanks. But the factory sweets used to be nicer.", "Fine, fine. I miss your old caramels, though."};
    StepFrames(2);
    const std::string answer = c->text ? c->text->text() : "";
    EXPECT_NE(std::find(complaints.begin(), complaints.end(), answer), complaints.end()) << answer;
    ASSERT_NE(c->Face, nullptr);
    // Guards the access to faces[2] in the next check, which needs at least three faces.
    ASSERT_GE(c->faces.size(), 3u);
    EXPECT_EQ(c->Face->sprite, c->faces[2]);
}

// ---- the strange scales' day ----

TEST_F(ThirdChapterTest, TheStrangeScalesWeighTheDayAndOpenTheKitchen) {
    SaveStore::SetInt("Bankir_3_0", 1);
    // The crate's date equals the loaded day, 30, so its bubble is expected right away.
    SaveStore::SetInt("Cratedtc", 30);
    LoadChapterDay(30, {});
    ASSERT_TRUE(Find("Canvas/Chapter3/BubbleCrate")->activeInHierarchy());
    TalkThrough("Canvas/Chapter3/BubbleCrate");
    auto* strange = Get<Scales>("Shop/Scales/Strange");
    ASSERT_NE(strange, nullptr);
    // Ending the talk swaps the scales. Both the day's own reference and the visible objects are
    // checked, since orders are spawned on the former and the player sees the latter.
    EXPECT_EQ(TheDay()->CurrentScales(), strange);
    EXPECT_TRUE(Find("Shop/Scales/Strange")->activeInHierarchy());
    EXPECT_FALSE(Find("Shop/Scales/Model0")->activeInHierarchy());
    EXPECT_EQ(SaveStore::GetInt("Bankir_3_0"), 2);  // the cookie-only days are over
    EXPECT_EQ(SaveStore::GetInt("Crate"), 1);

    // An order lands on the strange scales' spawn and is weighed on their pans.
    ASSERT_TRUE(StepUntil([&] { return TheDay()->ThatRandom && TheDay()->ThatRandom->activeInHierarchy(); }, 30));
    EXPECT_EQ(TheDay()->ThatRandom->transform().parent(), strange->Spawn);
    PutOnPan({TheDay()->ThatRandom}, LeftPot());
    // Asks the strange scales' own pot, which proves the order did not end up on a pan of the
    // hidden model.
    EXPECT_TRUE(strange->LeftPot->Holds(TheDay()->ThatRandom));

    // The key must still be 0 while the day runs; otherwise the wait that follows would prove
    // nothing about the day's end.
    EXPECT_EQ(SaveStore::GetInt("KitchenButton"), 0);
    ASSERT_TRUE(StepUntil([] { return SaveStore::GetInt("KitchenButton") == 1; }, 60));
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
    EXPECT_EQ(SaveStore::GetInt("Crate"), 2);
    EXPECT_EQ(SaveStore::GetInt("Bankir_3_1dtc"), 31);
    ASSERT_TRUE(StepUntil([this] { return engine->scene().name() == "KitchenSlideShow"; }, 8));
    // The cap of eight rounds keeps a stuck slide show from hanging the test. The scene may change
    // during the pause, so the button is looked up afresh each time and clicked only if it is
    // found.
    for (int i = 0; i < 8 && engine->scene().name() == "KitchenSlideShow"; ++i) {
        StepSeconds(1.2);
        if (Find("Canvas/Continue")) ClickOn("Canvas/Continue");
    }
    ASSERT_TRUE(StepUntil([this] { return engine->scene().name() == "Kitchen"; }, 5));
}

}  // namespace
