// The last days of the first chapter played by the bot from a stored state: the lieutenant's
// suspect, the arrest and the dog, the article, and the chapter's slide show.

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

TEST(ChapterEndRunTest, TheLastDaysOfChapterOneEndInItsSlideShowAndChapterTwoFollows) {
    cwtest::TempDir dir;
    {
        // Day 9: Pepper and Flower are gone, five pieces of news are written (the article comes
        // tomorrow), the lieutenant comes today and goods 10 are on sale.
        auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
        for (auto [key, value] : std::vector<std::pair<std::string, int>>{
                 {"Days", 9}, {"Peper", 1}, {"Bush", 1}, {"Journalist", 1}, {"Journalistdtc", 6}, {"RecordedNews", 5},
                 {"JournalistArticledtc", 10}, {"Policedtc", 9}, {"Candy10", 1}, {"Candy0", 1}, {"Rated", 1}})
            store->SetInt(key, value);
    }
    AutoplayOptions o;
    o.days = 3;
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;
    ASSERT_EQ(run.days.size(), 3u);

    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("Police"), 2);  // the suspect was arrested
    EXPECT_EQ(store->GetInt("Wolf"), 1);    // and Rex saw Wolf off
    EXPECT_EQ(store->GetInt("Journalist"), 2);
    EXPECT_EQ(store->GetInt("Chapter"), 2);

    // The day that ends the chapter goes through the slide show to the end-of-day screen, which
    // counts it, and the next day is chapter 2's.
    const auto& s = run.scenes;
    auto show = std::find(s.begin(), s.end(), "FirstChapterToSecond");
    ASSERT_NE(show, s.end());
    EXPECT_EQ(std::count(s.begin(), s.end(), "FirstChapterToSecond"), 1);
    ASSERT_GE(s.end() - show, 3);
    EXPECT_EQ(*(show + 1), "EndDayScreen");
    // (the bot may go shopping from the end-of-day screen on the way)
    auto next = show + 2;
    while (next != s.end() && (*next == "UpgradesScreen" || *next == "EndDayScreen")) ++next;
    ASSERT_NE(next, s.end());
    EXPECT_EQ(*next, "Day");
    const int endedOn = run.days[static_cast<std::size_t>(std::count(s.begin(), show, "Day")) - 1].day;
    EXPECT_EQ(endedOn, 10);
    EXPECT_EQ(store->GetInt("Days"), 9 + 3);
}

}  // namespace
