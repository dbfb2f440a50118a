// Chapter 4 played by the bot from a stored state at its start to the end of the story: the
// lens searches, the board's cards, the child's towers, the final and the closing slide show,
// after which the run stops by itself in the menu.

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

TEST(FinalRunTest, ChapterFourFromItsFirstDayPlaysToTheEndOfTheStory) {
    cwtest::TempDir dir;
    {
        // The first day of chapter 4: the lieutenant is due today; the bandits are long gone.
        auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
        for (auto [key, value] : std::vector<std::pair<std::string, int>>{
                 {"Days", 30}, {"Chapter", 4}, {"Investigator0dtc", 30}, {"Peper", 1}, {"Wolf", 1}, {"Bush", 1},
                 {"Candy0", 1}, {"Candy1", 1}, {"Rated", 1}, {"RegularsVisits", 3}, {"NeighbourVisits", 4}, {"CurrentProducer", 2}})
            store->SetInt(key, value);
    }
    AutoplayOptions o;  // no day count: the end of the story ends the run
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;

    const auto& s = run.scenes;
    auto show = std::find(s.begin(), s.end(), "FinalSlideShow");
    ASSERT_NE(show, s.end());
    EXPECT_EQ(std::count(s.begin(), s.end(), "FinalSlideShow"), 1);
    ASSERT_EQ(s.end() - show, 2);  // the show, then the menu, where the run stopped
    EXPECT_EQ(s.back(), "emptymenu");

    auto store = engine::KeyValueStore::Open((dir.path() / "save.db").string());
    EXPECT_EQ(store->GetInt("StoryFinished"), 1);
    EXPECT_EQ(store->GetInt("InvestigationEvidence"), 1);
    EXPECT_EQ(store->GetInt("Investigator0"), 2);
    EXPECT_EQ(store->GetInt("Child"), 2);  // the child's towers were built on the way
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->GetInt("OpenedEvidence" + std::to_string(i)), 1) << i;
    // The search: trash only on the first day, the evidence found on the second.
    EXPECT_EQ(store->GetInt("InvestigationDay"), 2);
    EXPECT_EQ(store->GetInt("Reporter4dtc"), 33);
    // The day that ended into the show was counted: the menu's next day follows it.
    ASSERT_FALSE(run.days.empty());
    EXPECT_EQ(store->GetInt("Days"), run.days.back().day + 1);
    EXPECT_EQ(run.days.front().day, 30);
}

}  // namespace
