// The autoplay report's resident memory figure is the kernel's VmRSS line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplaySession.h"

TEST(ResidentKbTest, ReadsTheStatusFilesFigureAndFollowsGrowth) {
    auto statusLine = [] {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0L;
    };
    const long before = app::autoplay::AutoplaySession::ResidentKb();
    const long expected = statusLine();
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(before, expected, 512);  // the same figure, give or take the reads' own pages
    // 64 MB touched page by page shows in the figure.
    std::vector<char> block(64 << 20);
    for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i);
    const long after = app::autoplay::AutoplaySession::ResidentKb();
    EXPECT_GT(after - before, 60 * 1024) << block[4096];
}
