#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

class DaySceneTest : public cwtest::SceneFixture {
protected:
    void OpenDay(int days, int language) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Language", language);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);  // the regulars have all been: nobody visits a free day
        for (int i = 0; i < 16; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
        // The bandits are beaten: an ordinary customer comes first (none served so far is a bandit's turn).
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        LoadContentScene("Day");
        StepFrames(2);
        input = std::make_unique<cwtest::InputDriver>(*engine);
    }
    DayLogic& Day() const { return *Get<DayLogic>("Day"); }
    std::unique_ptr<cwtest::InputDriver> input;
};

TEST_F(DaySceneTest, ShopHoldsTwelveCustomersOfEveryGroupWithFullPhrasePools) {
    OpenDay(5, 0);
    const auto& customers = Get<CustomersHub>("Day")->Customers();
    ASSERT_GE(customers.size(), 12u);
    std::set<std::pair<int, int>> kinds;
    std::set<std::string> ids, bodies;
    int newsTellers = 0;
    for (Customer* c : customers) {
        kinds.insert({static_cast<int>(c->Groups), static_cast<int>(c->Genders)});
        ids.insert(c->PPID);
        ASSERT_EQ(c->faces.size(), 3u) << c->PPID;
        bodies.insert(c->gameObject().FindChild("Body")->GetComponent<engine::SpriteRenderer>()->sprite->id);
        auto* hub = c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
        ASSERT_NE(hub, nullptr) << c->PPID;
        for (int lang = 0; lang < 2; ++lang) {
            EXPECT_GE(hub->start().Language(lang).replicas().size(), 4u) << c->PPID;
            EXPECT_GE(hub->waiting().Language(lang).replicas().size(), 3u) << c->PPID;
            EXPECT_GE(hub->success().Language(lang).replicas().size(), 3u) << c->PPID;
            EXPECT_GE(hub->failTime().Language(lang).replicas().size(), 2u) << c->PPID;
            EXPECT_GE(hub->failWeight().Language(lang).replicas().size(), 2u) << c->PPID;
            for (const auto* pool : {&hub->start(), &hub->waiting(), &hub->success(), &hub->failTime(), &hub->failWeight(), &hub->news()})
                for (const auto& phrase : pool->Language(lang).replicas()) EXPECT_LE(engine::Text::StripTags(phrase).size(), 180u) << phrase;
        }
        if (c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>()->news().Language(1).replicas().size() > 0) ++newsTellers;
    }
    EXPECT_EQ(ids.size(), customers.size());
    EXPECT_EQ(bodies.size(), customers.size());  // each has its own look
    for (int group = 0; group < 4; ++group) {
        bool any = false;
        for (auto& k : kinds) any |= k.first == group;
        EXPECT_TRUE(any) << "group " << group;
    }
    EXPECT_TRUE(kinds.count({2, 0}) && kinds.count({2, 1}));  // boys and girls
    EXPECT_TRUE(kinds.count({3, 0}) && kinds.count({3, 1}));  // old men and women
    EXPECT_GE(newsTellers, 5);  // the journalist needs five pieces of news
}

TEST_F(DaySceneTest, CatalogueHoldsSixteenGoodsInThreeSizes) {
    OpenDay(5, 0);
    ASSERT_EQ(Day().ItemsPool.size(), 16u);
    ASSERT_EQ(Day().Prices.size(), 16u);
    ASSERT_EQ(Day().SmallMediumBig.size(), 48u);
    std::set<std::string> sprites;
    for (auto* s : Day().SmallMediumBig) sprites.insert(s->id);
    EXPECT_EQ(sprites.size(), 48u);
    for (float p : Day().Prices) EXPECT_GT(p, 0);
    EXPECT_EQ(Day().AvailablePool.size(), 16u);  // all owned in this save
    for (auto* item : Day().ItemsPool) {
        EXPECT_FALSE(item->activeSelf());
        EXPECT_EQ(item->tag, "Weight");
    }
    ASSERT_NE(Day().Cookie, nullptr);
}

TEST_F(DaySceneTest, OpeningTheShopBringsARussianSpeakingCustomer) {
    OpenDay(5, 1);
    EXPECT_EQ(Get<engine::Text>("Canvas/TopBar/ClockPanel/Time")->text(), "8:00");
    // A free day on which nobody visits: the day opens by itself.
    for (int frames = 0; !Day().DayStarted && frames < 60; ++frames) StepFrames(1);
    ASSERT_TRUE(Day().DayStarted);
    int frames = 0;
    while (Day().AmountClients == 0 && frames++ < 600) StepFrames(1);
    ASSERT_EQ(Day().AmountClients, 1);
    Customer* c = Day().CurrentCustomer();
    ASSERT_TRUE(c->gameObject().activeSelf());
    ASSERT_TRUE(c->Bubble->activeSelf());
    const std::string greeting = c->text->text();
    auto* hub = c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
    const auto& ru = hub->start().Language(1).replicas();
    EXPECT_NE(std::find(ru.begin(), ru.end(), greeting), ru.end()) << greeting;
    ASSERT_NE(Day().ThatRandom, nullptr);
    EXPECT_EQ(Day().ThatRandom->transform().parent(), &Find("Shop/Scales/Model0/Spawn")->transform());
    // The customer walks up to the counter and the order rests on it.
    StepSeconds(1.5);
    EXPECT_NEAR(c->transform().position().y, -2.6f, 0.1f);
    EXPECT_GT(Day().ThatRandom->transform().position().y, -2.0f);
}

