// The bot in the kitchen from a stored state like chapter 3's: the story has opened the kitchen
// and the factory took the sweets; a seeded run cooks them all back and reaches the secret room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::AutoplayOptions;
using app::autoplay::AutoplaySession;

// Both tests prepare a save file, let the bot play headless on the project's content folder, and
// then judge the run by the scenes it went through and by the values left in that same save file.
// StoreFactoryState has to come before the run, and Stored reads the results afterwards. The two
// cases differ in the story key and in the number of days played.
const std::filesystem::path kContent = std::filesystem::path(CW_SOURCE_DIR) / "content";
const int kStoryGoods[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15};

// The store handle is local, so it is gone before the run starts on the same file.
void StoreFactoryState(const std::filesystem::path& data, bool kitchenOpen) {
    std::filesystem::create_directories(data);
    auto store = engine::KeyValueStore::Open((data / "save.db").string());
    store->SetInt("Days", 3);
    store->SetString("LastGiftTime", engine::FormatGeneral(engine::DesktopDevice().Now()));
    store->SetInt("CandyCookie", 1);  // the cookie-only shop
    store->SetInt("IsCinnamonUnlock", 1);
    store->SetInt("Candy11", -1);  // not one of the story's sweets: left as it is
    // When the kitchen is closed the key is absent from the save, not stored as 0.
    if (kitchenOpen) store->SetInt("KitchenButton", 1);
    for (int g : kStoryGoods) store->SetInt("Candy" + std::to_string(g), -2);
}

// Opens the file anew on each call. A missing key reads as 0, which matches none of the values
// these tests expect (1, -1, -2).
int Stored(const std::filesystem::path& data, const std::string& key) {
    auto store = engine::KeyValueStore::Open((data / "save.db").string());
    return store->GetInt(key, 0);
}

TEST(KitchenAutoplayTest, EverySweetIsCookedBackAndTheSecretRoomOpensOnce) {
    cwtest::TempDir dir;
    StoreFactoryState(dir.path(), true);
    AutoplayOptions o;
    o.days = 2;
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;
    for (int g : kStoryGoods) EXPECT_EQ(Stored(dir.path(), "Candy" + std::to_string(g)), 1) << "Candy" << g;
    EXPECT_EQ(Stored(dir.path(), "Candy11"), -1);
    const auto& s = run.scenes;
    EXPECT_EQ(std::count(s.begin(), s.end(), "ToChamberOfSecrets"), 1);
    auto kitchen = std::find(s.begin(), s.end(), "Kitchen");
    auto room = std::find(s.begin(), s.end(), "ToChamberOfSecrets");
    ASSERT_NE(kitchen, s.end());
    ASSERT_NE(room, s.end());
    // Both iterators point at first visits, so a second kitchen visit before the room would make
    // the distance 2 or more.
    EXPECT_EQ(room - kitchen, 1) << "straight from the kitchen";
    ASSERT_NE(room + 1, s.end());
    EXPECT_EQ(*(room + 1), "EndDayScreen");
}

TEST(KitchenAutoplayTest, WithoutTheStoryKeyTheBotNeverEntersTheKitchen) {
    cwtest::TempDir dir;
    StoreFactoryState(dir.path(), false);
    AutoplayOptions o;
    o.days = 1;
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;
    EXPECT_EQ(std::count(run.scenes.begin(), run.scenes.end(), "Kitchen"), 0);
    // Still -2, as stored: no sweet came back without the kitchen.
    EXPECT_EQ(Stored(dir.path(), "Candy0"), -2);
}

}  // namespace
