#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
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


// The first three days after the lesson give customers twice the patience (40 s instead of 20 s);
// the lesson day itself and later days keep the usual patience.
TEST_F(DaySceneTest, NewcomersGetMorePatienceOnTheDaysAfterTheLesson) {
    const struct { int day; float secondsOfPatience; } cases[] = {{1, 20}, {2, 40}, {3, 40}, {4, 40}, {5, 20}, {9, 20}};
    for (const auto& c : cases) {
        OpenDay(c.day, 0);
        EXPECT_FLOAT_EQ(100 / Day().CustomerWaitingCoef, c.secondsOfPatience) << "day " << c.day;
    }
}

// The pause panel, the settings, the rating prompt and the fade sit on the day's main canvas,
// which draws above every other canvas of the day (the scales' streak and display read-outs).
TEST_F(DaySceneTest, ModalScreensAndTheFadeDrawAboveEveryReadOut) {
    OpenDay(5, 0);
    engine::Canvas* main = Get<engine::Canvas>("Canvas");
    ASSERT_NE(main, nullptr);
    for (const char* modal : {"Canvas/PausePanel", "Canvas/SettingsPanel", "Canvas/RateOurGame", "Canvas/Black"})
        EXPECT_NE(Find(modal), nullptr) << modal;
    int others = 0;
    for (const auto& root : engine::SceneManager::GetActiveScene().roots())
        for (engine::Canvas* c : root->GetComponentsInChildren<engine::Canvas>(true)) {
            if (c == main) continue;
            ++others;
            EXPECT_LT(c->sortingOrder, main->sortingOrder) << c->gameObject().name;
        }
    EXPECT_GT(others, 0);
    EXPECT_NE(Find("Shop/Scales/ScalesCanvas/Streak/Text"), nullptr);
}

// The pause panel says, next to its menu button, that leaving loses the day's takings.
TEST_F(DaySceneTest, PausePanelWarnsThatLeavingLosesTheTakings) {
    const struct { int language; const char* warning; } cases[] = {
        {0, "Leaving now loses today's takings"}, {1, "Если уйти сейчас, выручка за день пропадёт"}};
    for (const auto& c : cases) {
        OpenDay(5, c.language);
        ASSERT_FALSE(Find("Canvas/PausePanel")->activeSelf());
        input->Click(cwtest::InputDriver::CentreOf(*Find("Canvas/TopBar/PauseButton")));
        ASSERT_TRUE(Find("Canvas/PausePanel")->activeInHierarchy());
        engine::GameObject* warning = Find("Canvas/PausePanel/Panel/Warning");
        ASSERT_NE(warning, nullptr);
        ASSERT_TRUE(warning->activeInHierarchy());
        EXPECT_EQ(Get<engine::Text>("Canvas/PausePanel/Panel/Warning")->text(), c.warning);
    }
}

// The shop day plays its own looping track, so that the music switch has something to silence.
TEST_F(DaySceneTest, ShopDayPlaysItsMusic) {
    OpenDay(5, 0);
    auto* music = Get<engine::AudioSource>("Shop/Scales/SoundMusic/Music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_GT(music->clip->length, 5.0f);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
}
