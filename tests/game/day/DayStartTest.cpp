/*
 * Runs the opening, arrivals and closing of a shop day inside small scenes and checks the state
 * they leave behind. Where a test needs saved progress it writes it before loading, because the
 * day reads the store as its scene comes up; customers come once the start button is clicked and
 * simulated time is stepped forward. Results are read back from the day object, the save store and
 * the canvas, which follows a rule from its stored key to its visible effect. The last test needs
 * no day: it runs a customer factory on a blank object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/day/Customer.h"
#include "game/day/CustomerFactory.h"
#include "game/day/DayData.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "tests/game/day/DayFixture.h"

using daytest::DaySetup;

class DayStartTest : public daytest::DayFixture {};

// Listens to the free-day event from its own wake-up, as the free-day visitors do.
class DayStartTest_FreeDayListener : public engine::Component {
public:
    // Filled from the scene data through Bind, and it must be set before Awake, which dereferences
    // it without a check.
    DayLogic* day = nullptr;
    int heard = 0;
    void Awake() override { day->OnFreeDayStart += [this] { ++heard; }; }
    static void Bind(engine::ClassBinder<DayStartTest_FreeDayListener>& b) { b.field("day", &DayStartTest_FreeDayListener::day); }
};
ENGINE_REGISTER_COMPONENT(DayStartTest_FreeDayListener);

TEST_F(DayStartTest, FreeDayIsAnnouncedFromDayFiveWhenNobodyIsDue) {
    // A row reads: current day, day the journalist is due (0 leaves the key unwritten),
    // announcements expected. On day 9 a due day of 9 silences the event but 10 does not, so just
    // a visit on that very day counts; day 5 announces and day 4 does not, which fixes the lower
    // bound.
    struct { int days; int journalistComes; int heard; } cases[] = {{5, 0, 1}, {9, 0, 1}, {9, 9, 0}, {9, 10, 1}, {4, 0, 0}, {1, 0, 0}};
    for (auto& c : cases) {
        // The store outlives a scene load. Without this, the Journalistdtc of 10 from the fourth
        // row would still be there for the rows after it.
        SaveStore::DeleteAll();
        SaveStore::SetInt("Days", c.days);
        SaveStore::SetInt("Rated", 1);
        if (c.journalistComes) SaveStore::SetInt("Journalistdtc", c.journalistComes);
        nlohmann::json scene = SceneJson({.journalist = true});
        const nlohmann::json visitors = {{"name", "Visitors"},
                                         {"components", nlohmann::json::array({{{"type", "DayStartTest_FreeDayListener"}, {"day", "Day"}}})}};
        // The listener goes in front of the scene's other objects. It subscribes in Awake, so an
        // announcement raised before that wake-up would leave heard at 0.
        scene["objects"].insert(scene["objects"].begin(), visitors);
        LoadScene(scene.dump());
        StepFrames(3);
        EXPECT_EQ(Get<DayStartTest_FreeDayListener>("Visitors")->heard, c.heard) << "day " << c.days;
    }
}

TEST_F(DayStartTest, DayStartPreparesThePausedDay) {
    SaveStore::SetInt("Days", 2);
    SaveStore::SetFloat("Money", 12);
    LoadDay({.customers = 5});
    EXPECT_TRUE(Day().isTutor);
    EXPECT_FALSE(Day().DayStarted);
    EXPECT_EQ(SaveStore::GetInt("NumberCustomer"), 5);
    EXPECT_EQ(Day().MassPool.size(), 4u);
    EXPECT_EQ(Day().AvailablePool.size(), 3u);
    EXPECT_EQ(Day().CurrentScales(), &TheScales());
    EXPECT_EQ(Shown("Canvas/Money"), "12.0");
    EXPECT_EQ(Get<engine::Animator>("Canvas/Black")->currentState(), "Out");
    EXPECT_FALSE(Get<engine::Button>("Canvas/Confirm")->interactable());
    // The sun waits with the clock.
    const float sunX = Find("Canvas/Window/SunMask")->rectTransform()->anchoredPosition.x;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Find("Canvas/Window/SunMask")->rectTransform()->anchoredPosition.x, sunX);
    ClickStart();
    // The sun moves linearly with the day's clock: 60 seconds bring it to the midpoint between
    // sunX and MaskEndX, within 5 units, so the whole way takes about 120.
    StepSeconds(60);
    EXPECT_NEAR(Find("Canvas/Window/SunMask")->rectTransform()->anchoredPosition.x, (sunX + Day().MaskEndX) / 2, 5);
    // 121 seconds have now run, just past the end of the way, and the exact match shows that the
    // mask stops at MaskEndX and does not overshoot.
    StepSeconds(61);
    EXPECT_FLOAT_EQ(Find("Canvas/Window/SunMask")->rectTransform()->anchoredPosition.x, Day().MaskEndX);
}

TEST_F(DayStartTest, BankerComesBackTwoDaysAfterHisSecondChapterVisit) {
    // With 7 stored for the second chapter, day 9 writes nothing and day 10 writes 11, the day
    // after the current one. A stored 0 means no visit to count from, and a date already present,
    // 12, is kept, so loading the day again cannot push the visit back.
    struct { int pt2, days, before, after; } cases[] = {{7, 10, 0, 11}, {7, 9, 0, 0}, {0, 10, 0, 0}, {7, 10, 12, 12}};
    for (auto& c : cases) {
        SaveStore::DeleteAll();
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("Bankir_pt2_1dtc", c.pt2);
        SaveStore::SetInt("Days", c.days);
        if (c.before) SaveStore::SetInt("Bankir_3_0dtc", c.before);
        LoadDay();
        EXPECT_EQ(SaveStore::GetInt("Bankir_3_0dtc"), c.after) << c.pt2 << " " << c.days;
    }
}

TEST_F(DayStartTest, CandidatesCookieQuestLimitsTheShopToTheCookie) {
    SaveStore::SetInt("Candidate", 1);
    // The third letter of this key is a Cyrillic С, and the store matches keys by their exact
    // text. Retyping it in Latin letters makes the quest go unseen, as the second half of the test
    // shows.
    SaveStore::SetInt("isСandidateCookie", 1);
    LoadDay({.journalist = true});
    EXPECT_TRUE(Day().IsCandiesDisabled());
    ASSERT_EQ(Day().AvailablePool.size(), 1u);
    EXPECT_EQ(Day().AvailablePrices[0], 55);
    // The Latin spelling of the key is another key.
    SaveStore::DeleteKey("isСandidateCookie");
    SaveStore::SetInt("isCandidateCookie", 1);
    LoadDay({.journalist = true});
    EXPECT_FALSE(Day().IsCandiesDisabled());
    EXPECT_EQ(Day().AvailablePool.size(), 3u);
}

TEST_F(DayStartTest, SuspectComesEveryFewClientsWhileThePoliceQuestRuns) {
    SaveStore::SetInt("Police", 1);
    SaveStore::SetInt("Candy10", 1);
    // The count taken before the first arrival is 3, a multiple of 3, so the suspect comes at
    // once. Serving him makes it 4, and the second arrival is somebody else.
    SaveStore::SetInt("TotalClients", 3);  // every 3rd client
    // Twelve goods are asked for so that the shop has the G10 object that the suspect's order must
    // resolve to.
    LoadDay({.goods = 12, .journalist = true});
    ClickStart();
    ASSERT_TRUE(WaitForArrival(1));
    Customer* suspect = Get<Customer>("Customers/Suspect");
    EXPECT_EQ(AtCounter(), suspect);
    // He asks for sweet 10, in the quest's weight, and the pool is left alone.
    EXPECT_EQ(Day().AvailablePool[Day().CurrentItemID()], Find("Goods/G10"));
    EXPECT_FLOAT_EQ(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass(), 0.75f);
    EXPECT_EQ(Day().MassPool.size(), 4u);
    // The police button follows the confirm button.
    PutGoodsOnPan(0.75f);
    EXPECT_TRUE(Get<engine::Button>("Story/MentButton")->interactable());
    ClickConfirm();
    ASSERT_TRUE(WaitForArrival(2, 8));
    EXPECT_NE(AtCounter(), suspect);  // 3 + 1 is no multiple of 3
}

TEST_F(DayStartTest, NextCustomerSlotIsTakenOnceAndArrivalsAreAnnounced) {
    LoadDay({.customers = 3});
    int arrivals = 0;
    Day().CustomerArrived += [&] { ++arrivals; };
    Customer* chosen = CustomerAt(0);
    // The slot overrides the list for one arrival: taking the customer empties it and leaves
    // CurrentCustomerID at 0, so the list later resumes from the same place.
    Day().SetNextCustomer(chosen);
    ClickStart();
    ASSERT_TRUE(WaitForArrival(1));
    EXPECT_EQ(AtCounter(), chosen);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(Day().NextCustomer, nullptr);
    EXPECT_EQ(Day().CurrentCustomerID, 0);  // the list's place did not move
}

TEST_F(DayStartTest, EndingIntoAnotherSceneWaitsTheExtraDelay) {
    SaveStore::SetFloat("Money", 40);
    LoadDay();
    // The extra 1.5 seconds are added to the ordinary closing delay. The scene is still the old
    // one after 3.3 seconds and has changed by 3.6, which puts the ordinary part near 2.
    Day().EndDayWait("SlideShow", 1.5f);
    Day().EndDay();  // the day ends once: a second call settles nothing more
    EXPECT_EQ(Get<engine::Animator>("Canvas/Black")->currentState(), "Out");  // the trigger is taken next frame
    StepFrames(2);
    EXPECT_EQ(Get<engine::Animator>("Canvas/Black")->currentState(), "In");
    StepSeconds(3.3);
    EXPECT_FALSE(DayData::AfterDay());
    EXPECT_EQ(engine->scene().name(), "Test");
    StepSeconds(0.3);
    EXPECT_TRUE(DayData::AfterDay());
    // Settling takes 20 from the 40 once. A second settlement, from the EndDay call above, would
    // have lowered the money again.
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 20);
    EXPECT_EQ(engine->scene().name(), "SlideShow");
}

TEST_F(DayStartTest, ScalesModelFollowsTheStoredChoice) {
    SaveStore::SetInt("SelectedScales", 4);  // no such model: the first one serves
    LoadDay();
    EXPECT_EQ(Day().CurrentScales(), &TheScales());
    // Null is a valid argument here: it hides the current model, and passing the model again
    // brings it back.
    Day().ChangeCurrentScales(nullptr);
    EXPECT_FALSE(Find("Shop/Scales")->activeSelf());
    Day().ChangeCurrentScales(&TheScales());
    EXPECT_TRUE(Find("Shop/Scales")->activeSelf());
}

TEST_F(DayStartTest, FactoryConfiguresACustomer) {
    // The blank customer already carries news in its hub while the factory supplies none, so the
    // test can tell lines that are replaced from lines that are kept. Each list read below holds
    // one line, which makes the random picks predictable.
    LoadScene(R"({"objects":[
      {"name":"Tool","components":[{"type":"CustomerFactory","_target":"Blank","_ppid":"Baker","_group":"Old","_gender":"Female",
         "_body":"day/customer_OldLady_body","_faces":["day/customer_OldLady_face0","day/customer_OldLady_face1","day/customer_OldLady_face2"],
         "_replicasBuilder":{"_startReplicasRu":["Здравствуйте!"],"_startReplicasEn":["Hello!"],"_successReplicasEn":["Thanks!"]}}]},
      {"name":"Blank","components":[{"type":"Customer"},{"type":"NPC::Dialogue::ReplicasHub",
         "_news":{"_localizatedReplicas":[{"_replicas":["old news"]},{"_replicas":["старое"]}]}}],
       "children":[{"name":"Body","components":[{"type":"SpriteRenderer"}]},{"name":"Face","components":[{"type":"SpriteRenderer"}]}]}]})");
    auto* factory = Get<CustomerFactory>("Tool");
    // Taken before Create and Clear, because Clear empties the factory's reference while the
    // customer itself is still to be checked.
    Customer* target = factory->Target();
    factory->Create();
    EXPECT_EQ(target->gameObject().name, "Baker");
    EXPECT_EQ(target->PPID, "Baker");
    EXPECT_EQ(target->Groups, Customer::Group::Old);
    EXPECT_EQ(target->Genders, Customer::Gender::Female);
    EXPECT_EQ(target->faces.size(), 3u);
    EXPECT_EQ(target->gameObject().FindChild("Body")->GetComponent<engine::SpriteRenderer>()->sprite->id, "day/customer_OldLady_body");
    // Of the three faces the first becomes the visible sprite; the whole set is kept in faces.
    EXPECT_EQ(target->gameObject().FindChild("Face")->GetComponent<engine::SpriteRenderer>()->sprite->id, "day/customer_OldLady_face0");
    auto* hub = target->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
    EXPECT_EQ(hub->GetRandomStartReplica(), "Hello!");
    EXPECT_EQ(hub->GetRandomSuccessReplica(), "Thanks!");
    EXPECT_EQ(hub->GetRandomNews(), "old news");
    factory->Clear();
    EXPECT_EQ(factory->Target(), nullptr);
}
