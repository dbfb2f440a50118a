// Chapter 2 played by the bot from stored states: from its first day to the election night's
// slide show, and the festival organizer's order from the free day she is called to the cookie
// she collects.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::AutoplayOptions;
using app::autoplay::AutoplaySession;

const std::filesystem::path kContent = std::filesystem::path(CW_SOURCE_DIR) / "content";

// Day 11, the first of chapter 2: the bandits are gone, the article is out, the candidate comes
// today and the shop sells the first nine sweets.
void StoreChapterTwoStart(const std::filesystem::path& dir, const std::vector<std::pair<std::string, int>>& more = {}) {
    std::filesystem::create_directories(dir);
    auto store = engine::KeyValueStore::Open((dir / "save.db").string());
    std::vector<std::pair<std::string, int>> keys = {
        {"Days", 11}, {"Chapter", 2}, {"Kandidat0dtc", 11}, {"Peper", 1}, {"Wolf", 1}, {"Bush", 1}, {"Journalist", 2},
        {"Police", 2}, {"ArticleOut", 1}, {"Rated", 1}, {"AcceptTerms", 1}};
    for (int i = 0; i <= 8; ++i) keys.emplace_back("Candy" + std::to_string(i), 1);
    keys.insert(keys.end(), more.begin(), more.end());
    for (const auto& [key, value] : keys) store->SetInt(key, value);
    store->SetFloat("Money", 2800);
    store->SetString("LastGiftTime", engine::FormatGeneral(engine::DesktopDevice().Now()));
}

TEST(ChapterTwoRunTest, FromItsFirstDayTheChapterEndsInTheElectionSlideShow) {
    cwtest::TempDir dir;
    StoreChapterTwoStart(dir.path());
    AutoplayOptions o;
    o.days = 15;  // to chapter 3's first day; the organizer's stated days make the chapter longer
    o.seed = 2;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;

    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("Chapter"), 3);
    for (const char* quest : {"Kandidat0", "Kandidat1", "Kandidat3", "StrangeGirl"}) EXPECT_EQ(store->GetInt(quest), 2) << quest;
    EXPECT_GE(store->GetInt("IdealWightingAmount"), 10);
    EXPECT_GE(store->GetInt("PurchaseAmount"), 20);
    EXPECT_EQ(store->GetInt("CookietronButton"), 1);

    // The machine opened twice on the way, the election's slide show once, then the end-of-day
    // screen that counts its day.
    const auto& s = run.scenes;
    EXPECT_GE(std::count(s.begin(), s.end(), "Cookietron"), 2);
    auto show = std::find(s.begin(), s.end(), "SecondChapterToThird");
    ASSERT_NE(show, s.end());
    EXPECT_EQ(std::count(s.begin(), s.end(), "SecondChapterToThird"), 1);
    ASSERT_NE(show + 1, s.end());
    EXPECT_EQ(*(show + 1), "EndDayScreen");
    const int endedOn = run.days[static_cast<std::size_t>(std::count(s.begin(), show, "Day")) - 1].day;
    EXPECT_GE(endedOn, 22);
    EXPECT_LE(endedOn, 27);
    // On the way the organizer ordered and collected her cookie on her stated days (not called).
    EXPECT_EQ(store->GetInt("Organizer0"), 2);
    EXPECT_EQ(store->GetInt("OrganizerVisits"), 2);
    // The run ends on chapter 3's first day, the banker's: every visit counted came in chapter 2.
    EXPECT_EQ(run.days.back().day, endedOn + 1);
    EXPECT_GE(store->GetInt("CurrentProducer"), 1);
    EXPECT_GE(store->GetInt("RegularsVisits") + store->GetInt("NeighbourVisits"), 1);
}

TEST(ChapterTwoRunTest, TheBotMakesTheOrganizersCookieAndSheCollectsIt) {
    cwtest::TempDir dir;
    // Day 21: the machine is open, the stickers given; the developer panel calls the organizer.
    StoreChapterTwoStart(dir.path(), {{"Days", 21}, {"Kandidat0dtc", 11}, {"CookietronButton", 1}, {"CandidateStickers", 1},
                                      {"QuizVisits", 9}, {"CallOrganizer", 1}});
    AutoplayOptions o;
    o.days = 1;
    o.seed = 1;
    auto first = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(first.code, 0) << first.problem;
    {
        auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
        EXPECT_EQ(store->GetInt("Organizer0"), 1);
        EXPECT_EQ(store->GetInt("WaterCookie"), 1);  // glazed water blue
        EXPECT_EQ(store->GetInt("isСandidateCookie"), 1);  // and still the candidate's
        store->SetInt("CallOrganizer", 1);
    }
    const auto& s = first.scenes;
    EXPECT_NE(std::find(s.begin(), s.end(), "ToCookietron"), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), "Cookietron"), s.end());

    auto second = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(second.code, 0) << second.problem;
    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("Organizer0"), 2);
    EXPECT_EQ(store->GetInt("QuestOrganizer0"), 1);
    EXPECT_EQ(store->GetInt("QuestOrganizer1"), 1);
    EXPECT_EQ(store->GetInt("OrganizerVisits"), 2);
}

}  // namespace
