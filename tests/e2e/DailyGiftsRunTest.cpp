// The game started on simulated calendar days (--now) with the autoplay bot: it takes each
// day's gift through the window, a skipped day restarts the row, and the reminder the last gift
// left is shown at the next start after its time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

using cwtest::RunCounterweight;

class DailyGiftsRun : public ::testing::Test {
protected:
    cwtest::ProcessResult StartOn(const std::string& when) {
        return RunCounterweight("--headless --autoplay 1 --seed 2 --lang en --data-dir '" + data().string() + "' --now '" + when + "'");
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    int Int(const std::string& key) const {
        auto store = engine::KeyValueStore::Open((data() / "save.db").string());
        return store->GetInt(key);
    }
    bool Has(const std::string& key) const {
        auto store = engine::KeyValueStore::Open((data() / "save.db").string());
        return store->HasKey(key);
    }
    int Collected() const {
        int n = 0;
        for (int i = 0; i < 7; ++i) n += Int("GiftDay" + std::to_string(i)) == 1;
        return n;
    }
    cwtest::TempDir dir;
};

TEST_F(DailyGiftsRun, ConsecutiveDaysFillTheRowASkippedDayRestartsItAndTheReminderComesDue) {
    auto r = StartOn("2026-03-01 09:00:00");  // the very first start: no gift
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Collected(), 0);

    r = StartOn("2026-03-02 09:00:00");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Collected(), 1);
    r = StartOn("2026-03-03 08:00:00");  // 23 hours later: nothing yet
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Collected(), 1);
    EXPECT_EQ(r.output.find("reminder:"), std::string::npos) << r.output;
    r = StartOn("2026-03-03 09:30:00");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Collected(), 2);
    EXPECT_EQ(Int("TipsBoxes2"), 1);

    // Two days away: the reminder of the last gift fired meanwhile, and the row starts again.
    r = StartOn("2026-03-05 10:00:00");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("reminder: The shop is waiting!: Today's gift is ready."), std::string::npos) << r.output;
    EXPECT_EQ(Collected(), 1);
    EXPECT_EQ(Int("GiftDay0"), 1);
    EXPECT_FALSE(Has("GiftDay1"));
    EXPECT_EQ(Int("NotificationID"), 1);
}

TEST_F(DailyGiftsRun, ABadClockValueIsRefusedOnTheCommandLine) {
    auto r = RunCounterweight("--headless --frames 1 --data-dir '" + data().string() + "' --now 'tomorrow'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--now needs a local time"), std::string::npos) << r.output;
}

}  // namespace
