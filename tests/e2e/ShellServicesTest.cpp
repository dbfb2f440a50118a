// The shell's platform services: a reminder that came due is shown at the next start, and a
// rewarded test video is watched or closed headless through the input queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Reminders.h"
#include "engine/render/Png.h"
#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

using cwtest::RunCounterweight;
using cwtest::WriteFile;

// Starts the real binary as a process of its own on a one-scene content folder and checks its exit
// code, its output and the files it leaves. Within a test the runs share one data folder, and only
// through it does state pass from one start to the next, or between the test and the program. So a
// reminder file has to be written before the start that should read it.
class ShellServices : public ::testing::Test {
protected:
    void SetUp() override {
        content = dir.path() / "content";
        // The ad unit id set here is the one the "fetched" line of the video test must repeat.
        WriteFile(content / "build.json", R"({"scenes":["emptymenu"],
            "settings":{"adNetworkKey":"test-key","adUnitId":"0123456789abcdef"}})");
        WriteFile(content / "scenes" / "emptymenu" / "scene.json", R"({"objects":[
            {"name":"Camera","components":[{"type":"Camera","backgroundColor":"#204060"}]}]})");
    }
    std::string Common() const {
        return "--headless --content '" + content.string() + "' --data-dir '" + (dir.path() / "data").string() + "'";
    }
    // The positions of the lines, in order; npos for a missing one.
    static bool InOrder(const std::string& out, std::initializer_list<const char*> lines) {
        std::size_t at = 0;
        for (const char* l : lines) {
            at = out.find(l, at);
            if (at == std::string::npos) return false;
        }
        return true;
    }
    cwtest::TempDir dir;
    std::filesystem::path content;
};

// One reminder lies in the past (2020) and one far in the future (2999), so which of them is due
// does not depend on the day the test runs. The inner block ends the board's life before the
// program opens the same file.
TEST_F(ShellServices, ADueReminderIsShownAtTheNextStartOnce) {
    {
        engine::FileReminders board(dir.path() / "data" / engine::FileReminders::kFileName);
        ASSERT_TRUE(board.AddChannel({"channel_id", "Default Channel", "Generic notifications", 4}));
        ASSERT_TRUE(board.Schedule({"channel_id", "Gift waiting", "Your daily gift is ready", "icon_0", {2020, 5, 1, 10, 15, 0}, 0}));
        ASSERT_TRUE(board.Schedule({"channel_id", "Far away", "not yet", "icon_0", {2999, 1, 1, 0, 0, 0}, 0}));
    }
    auto shot = dir.path() / "banner.png";
    cwtest::ProcessResult r = RunCounterweight(Common() + " --frames 10 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("reminder: Gift waiting: Your daily gift is ready"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Far away"), std::string::npos) << r.output;
    std::string err;
    auto png = engine::LoadPng(shot.string(), err);
    ASSERT_TRUE(png) << err;
    const std::uint8_t* strip = png->at(150, 15);  // the banner's corner at the top of the window
    const std::uint8_t* below = png->at(150, 400);  // the scene
    // The scene's plain background must still show below the banner, so the banner covers only the
    // top.
    EXPECT_EQ(std::vector<int>(below, below + 3), (std::vector<int>{0x20, 0x40, 0x60}));
    EXPECT_LT(strip[0], 60);
    // The background's green is 0x40, that is 64, so a limit of 45 fails unless something darker
    // was drawn over it. Its red, 32, would pass the limit of 60 even without a banner.
    EXPECT_LT(strip[1], 45);
    EXPECT_NE(std::vector<int>(strip, strip + 3), (std::vector<int>{0x20, 0x40, 0x60})) << "no banner";

    // A second start on the same data folder: what the first one showed must not come again.
    r = RunCounterweight(Common() + " --frames 3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("reminder:"), std::string::npos) << "shown once: " << r.output;
    engine::FileReminders after(dir.path() / "data" / engine::FileReminders::kFileName);
    // Two were scheduled; the shown one is gone and the one for 2999 is still waiting.
    EXPECT_EQ(after.scheduled().size(), 1u);
}

TEST_F(ShellServices, ADamagedReminderFileDoesNotStopTheGame) {
    // JSON cut off in the middle, so it cannot be parsed. The run must still end with code 0.
    WriteFile(dir.path() / "data" / engine::FileReminders::kFileName, "{\"reminders\": [ broken");
    cwtest::ProcessResult r = RunCounterweight(Common() + " --frames 3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("notifications.json is damaged"), std::string::npos) << r.output;
    // A file under the new name must be there after the run, beside the message in the output.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "notifications.json.damaged"));
}

TEST_F(ShellServices, ATestVideoIsWatchedOrClosedHeadless) {
    // The second argument sets the environment of the process, here the network state the run
    // sees.
    cwtest::ProcessResult r = RunCounterweight(Common() + " --show-test-ad watch --frames 600", "CW_NETWORK=online");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"test ad: started", "test ad: fetched 0123456789abcdef", "test ad: opened", "test ad: revenue",
                                   "test ad: rewarded", "test ad: closed after the reward"}))
        << r.output;

    r = RunCounterweight(Common() + " --show-test-ad close --frames 600", "CW_NETWORK=online");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"test ad: started", "test ad: opened", "test ad: closed before the reward"})) << r.output;
    // The closing line ends in "before the reward", which does not contain "rewarded", so this
    // search finds only a reward really given.
    EXPECT_EQ(r.output.find("rewarded"), std::string::npos) << r.output;

    // Without a network the run itself still succeeds; only the reward is missing.
    r = RunCounterweight(Common() + " --show-test-ad watch --frames 600", "CW_NETWORK=offline");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("rewarded"), std::string::npos) << "no reward without a network: " << r.output;

    r = RunCounterweight(Common() + " --show-test-ad later --frames 1");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("--show-test-ad is watch or close"), std::string::npos) << r.output;
}

}  // namespace
