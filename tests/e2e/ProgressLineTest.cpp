// A long headless run shows its progress on a terminal (the day, the chapter, the money and the
// pace), and nothing of it when the output goes to a file or a pipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

TEST(ProgressLineTest, OnATerminalOnly) {
    cwtest::TempDir dir;
    const std::string run = "'" + cwtest::CounterweightBinary() + "' --headless --autoplay 2 --seed 1 --data-dir '" + dir.path().string();
    const cwtest::ProcessResult piped = cwtest::RunCounterweight("--headless --autoplay 2 --seed 1 --data-dir '" + (dir.path() / "a").string() + "'");
    ASSERT_EQ(piped.code, 0) << piped.output;
    EXPECT_EQ(piped.output.find("days/s"), std::string::npos) << piped.output;

    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no 'script' tool to give the run a terminal";
    const cwtest::ProcessResult tty = cwtest::RunCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy script -qec \"" + run +
                                                         "/b'\" /dev/null");
    ASSERT_EQ(tty.code, 0) << tty.output;
    EXPECT_NE(tty.output.find("day 1, chapter 1, money "), std::string::npos) << tty.output;
    EXPECT_NE(tty.output.find("day 2, chapter 1, money "), std::string::npos) << tty.output;
    EXPECT_NE(tty.output.find(" days/s"), std::string::npos) << tty.output;
}
