// `counterweight tour` asked for help prints its usage instead of writing pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

TEST(TourUsageTest, HelpPrintsTheUsageAndWritesNothing) {
    // The path must be absolute because the command below changes folder before starting the
    // program.
    const std::string bin = std::filesystem::absolute(cwtest::CounterweightBinary()).string();
    ASSERT_TRUE(std::filesystem::exists(bin)) << bin;
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        // A fresh folder for each flag keeps the emptiness check below independent of the other
        // run.
        cwtest::TempDir cwd;
        // The dummy SDL drivers avoid the need for a display or sound device, and 2>&1 puts both
        // streams into the one checked output.
        const cwtest::ProcessResult r = cwtest::RunCommand("cd '" + cwd.path().string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                                           bin + "' tour " + flag + " 2>&1");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("usage: counterweight tour DIR"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("picture(s)"), std::string::npos) << r.output;
        EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << "the tour wrote into the working folder";
    }
}

}  // namespace
