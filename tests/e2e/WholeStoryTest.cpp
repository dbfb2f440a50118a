// The whole game from a fresh data folder with a fixed seed: the bot plays the opening slides,
// the four chapters with their slide shows, the shop, the cookie machine, the kitchen and the
// final, and the run stops by itself in the menu once the story is told.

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

TEST(WholeStoryTest, AFreshSavePlaysFromTheFirstDayToTheFinal) {
    cwtest::TempDir dir;
    AutoplayOptions o;  // no day count: the end of the story ends the run
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;

    // Every chapter's slide show once, in the story's order, and the kitchen and the machine on the way.
    const auto& s = run.scenes;
    std::vector<std::ptrdiff_t> at;
    for (const char* show : {"SlideShow", "FirstChapterToSecond", "SecondChapterToThird", "KitchenSlideShow", "ThirdChapterToFourth",
                             "FinalSlideShow"}) {
        SCOPED_TRACE(show);
        EXPECT_EQ(std::count(s.begin(), s.end(), show), 1);
        at.push_back(std::find(s.begin(), s.end(), show) - s.begin());
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    for (const char* scene : {"UpgradesScreen", "Cookietron", "Kitchen"}) EXPECT_NE(std::find(s.begin(), s.end(), scene), s.end()) << scene;
    EXPECT_EQ(s.back(), "emptymenu");

    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("StoryFinished"), 1);
    EXPECT_EQ(store->GetInt("Chapter"), 4);
    // A steady player: no mistakes, days one after another, and money left at the end.
    ASSERT_FALSE(run.days.empty());
    int mistakes = 0;
    for (std::size_t i = 0; i < run.days.size(); ++i) {
        EXPECT_EQ(run.days[i].day, static_cast<int>(i) + 1);
        mistakes += run.days[i].mistakes;
    }
    EXPECT_EQ(mistakes, 0);
    EXPECT_GE(run.days.size(), 30u);
    EXPECT_LE(run.days.size(), 50u);
    EXPECT_GT(run.days.back().money, 0);
    // the report's chapter column runs from 1 to 4, never back
    EXPECT_EQ(run.days.front().chapter, 1);
    EXPECT_EQ(run.days.back().chapter, 4);
    for (std::size_t i = 1; i < run.days.size(); ++i) EXPECT_GE(run.days[i].chapter, run.days[i - 1].chapter) << i;
}

}  // namespace
