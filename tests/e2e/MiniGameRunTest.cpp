// Each mini-game giver brought from a stored state: the bot taps through the giver, plays the
// game with pointer events between the customers and the quest ends the same day.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/autoplay/AutoplaySession.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::AutoplayOptions;
using app::autoplay::AutoplaySession;
using app::autoplay::MiniGameStats;

const std::filesystem::path kContent = std::filesystem::path(CW_SOURCE_DIR) / "content";

TEST(MiniGameRunTest, EachGiverFromAStoredStateIsPlayedToTheEndOfItsQuestInADay) {
    using Store = engine::KeyValueStore;
    const struct Case {
        const char* id;
        std::function<void(const Store&, const MiniGameStats&)> check;
    } cases[] = {
        {"Child",
         [](const Store& s, const MiniGameStats& m) {
             EXPECT_EQ(s.GetInt("TowerBuildingCount"), 3);
             EXPECT_EQ(m.towers, 3);
             EXPECT_GE(m.knockDowns, 2);  // each further build needs the last one down
             EXPECT_GE(m.carries, 6);
         }},
        {"Carpenter",
         [](const Store& s, const MiniGameStats& m) {
             EXPECT_EQ(s.GetInt("NailsHitsCurrentAmount"), 34);
             EXPECT_EQ(s.GetInt("WoodWithNailsCompleted"), 1);
             EXPECT_EQ(m.nails, 34);
             EXPECT_GE(m.ironDrops + m.nailTaps, 34);
         }},
        {"Athlete", [](const Store&, const MiniGameStats& m) { EXPECT_GE(m.lifts, 5); }},
        // A broken coconut takes no more taps, and the bot makes none.
        {"Traveller", [](const Store&, const MiniGameStats& m) { EXPECT_EQ(m.coconutTaps, 6); }},
        {"Sailor", [](const Store&, const MiniGameStats& m) { EXPECT_GE(m.casketThrows, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        cwtest::TempDir dir;
        {
            std::filesystem::create_directories(dir.path());
            auto store = Store::Open((dir.path() / "save.db").string());
            store->SetInt("Days", 6);
            store->SetInt(std::string(c.id) + "dtc", 6);
            store->SetInt("Rated", 1);
            store->SetString("LastGiftTime", engine::FormatGeneral(engine::DesktopDevice().Now()));
        }
        AutoplayOptions o;
        o.days = 1;
        o.seed = 1;
        auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
        ASSERT_EQ(run.code, 0) << run.problem;
        ASSERT_EQ(run.days.size(), 1u);
        auto store = Store::Open((dir.path() / "save.db").string());
        EXPECT_EQ(store->GetInt(c.id), 2) << "the quest did not end";
        c.check(*store, run.miniGames);
        // The games are played between the customers: nobody waited too long for them.
        EXPECT_EQ(run.stats.timeouts, 0);
        EXPECT_GT(run.stats.orders, 10);
    }
}

}  // namespace
