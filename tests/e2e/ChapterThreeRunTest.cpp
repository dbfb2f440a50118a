// The third chapter played by the bot from a stored state at its start: the factory and the
// cookie-only days, the tree, the photos, the strange scales and the kitchen, the restored shop
// and the slide show into chapter 4.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::AutoplayOptions;
using app::autoplay::AutoplaySession;

const std::filesystem::path kContent = std::filesystem::path(CW_SOURCE_DIR) / "content";

TEST(ChapterThreeRunTest, FromTheBankersFactoryToTheSlideShowIntoChapterFour) {
    cwtest::TempDir dir;
    {
        // The day after the election night: chapter 3, the banker due today, the bandits long
        // gone, the shop's sweets on sale and the cookie machine's cookie painted.
        auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
        std::vector<std::pair<std::string, int>> state = {
            {"Days", 24}, {"Chapter", 3}, {"Bankir_3_0dtc", 24}, {"Peper", 1}, {"Wolf", 1}, {"Bush", 1}, {"Rated", 1},
            {"CandyCookie", 1}, {"IsCinnamonUnlock", 1}, {"CookietronButton", 1}};
        for (int i = 0; i <= 10; ++i) state.push_back({"Candy" + std::to_string(i), 1});
        state.push_back({"Candy15", 1});
        for (auto [key, value] : state) store->SetInt(key, value);
    }
    AutoplayOptions o;
    o.days = 12;
    o.seed = 2;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;

    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("Chapter"), 4);
    EXPECT_EQ(store->GetInt("Bankir_3_0"), 2);
    EXPECT_EQ(store->GetInt("WateringAmount"), 5);
    EXPECT_EQ(store->GetInt("Ded3_0"), 2);
    EXPECT_EQ(store->GetInt("CultAmountPhotos"), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("CultMember" + std::to_string(i)), 1) << i;
    EXPECT_EQ(store->GetInt("KitchenButton"), 1);
    EXPECT_EQ(store->GetInt("Crate"), 2);
    EXPECT_EQ(store->GetInt("Bankir_3_1"), 2);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(store->GetInt("Candy" + std::to_string(i)), 1) << i;
    EXPECT_EQ(store->GetInt("Candy15"), 1);

    const auto& s = run.scenes;
    // The strange scales' day leads through its slide show into the kitchen.
    auto kitchenShow = std::find(s.begin(), s.end(), "KitchenSlideShow");
    ASSERT_NE(kitchenShow, s.end());
    ASSERT_NE(kitchenShow + 1, s.end());
    EXPECT_EQ(*(kitchenShow + 1), "Kitchen");
    // The last restored sweet opens the secret room.
    EXPECT_NE(std::find(kitchenShow, s.end(), "ToChamberOfSecrets"), s.end());

    // The chapter's end goes through its slide show to the end-of-day screen, which counts the
    // day, and the next day is chapter 4's.
    auto show = std::find(s.begin(), s.end(), "ThirdChapterToFourth");
    ASSERT_NE(show, s.end());
    EXPECT_EQ(std::count(s.begin(), s.end(), "ThirdChapterToFourth"), 1);
    ASSERT_GE(s.end() - show, 3);
    EXPECT_EQ(*(show + 1), "EndDayScreen");
    auto next = show + 2;
    while (next != s.end() && (*next == "UpgradesScreen" || *next == "EndDayScreen")) ++next;
    ASSERT_NE(next, s.end());
    EXPECT_EQ(*next, "Day");
    const std::size_t endedDay = static_cast<std::size_t>(std::count(s.begin(), show, "Day"));
    ASSERT_GE(endedDay, 1u);
    ASSERT_LT(endedDay, run.days.size());
    EXPECT_EQ(run.days[endedDay].day, run.days[endedDay - 1].day + 1);  // the next day is counted once
}

}  // namespace
