// The menu's settings window: every row and button lies inside the window's frame and none lies
// over another, in both languages (Russian hides the units row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DateTime.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

// The parameter is the stored Language value, 0 for English and 1 for Russian, and each value runs
// as a test of its own.
class SettingsWindowLayoutTest : public cwtest::SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SettingsWindowLayoutTest, RowsLieInsideTheFrameApart) {
    SaveStore::SetInt("AcceptTerms", 1);
    SaveStore::SetInt("Days", 5);
    SaveStore::SetInt("Language", GetParam());
    SaveStore::SetString("LastGiftTime", engine::FormatGeneral(device->Now()));  // no gift window over it
    LoadContentScene("emptymenu");
    StepFrames(3);
    ClickOn("Canvas/SettingsButton");
    StepSeconds(1);
    engine::GameObject* window = Find("Canvas/SettingsWindow");
    ASSERT_TRUE(window && window->activeInHierarchy());
    const engine::Rect frame = window->rectTransform()->WorldRect();
    // The margin comes from the height but is kept on all four sides: a frame 500 high keeps the
    // rows 20 away from each edge.
    const float border = frame.h * 0.04f;  // the panel picture's frame
    std::vector<std::pair<std::string, engine::Rect>> rows;
    for (const auto& child : window->children())
        if (child->activeSelf() && child->rectTransform()) rows.push_back({child->name, child->rectTransform()->WorldRect()});
    // Only active children with a rectangle were gathered, so the hidden units row is absent in
    // Russian and the least count drops from 7 to 6. The bound also keeps the loops below from
    // passing on an empty list.
    ASSERT_GE(rows.size(), GetParam() == 1 ? 6u : 7u);
    for (const auto& [name, r] : rows) {
        SCOPED_TRACE(name);
        EXPECT_GE(r.x, frame.x + border);
        EXPECT_GE(r.y, frame.y + border);
        EXPECT_LE(r.x + r.w, frame.x + frame.w - border);
        EXPECT_LE(r.y + r.h, frame.y + frame.h - border);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const engine::Rect &a = rows[i].second, &b = rows[j].second;
            // One gap on either axis is enough, and touching edges count as apart: a row from 0 to
            // 10 and one starting at 10 pass.
            const bool apart = a.y + a.h <= b.y || b.y + b.h <= a.y || a.x + a.w <= b.x || b.x + b.w <= a.x;
            EXPECT_TRUE(apart) << rows[i].first << " lies over " << rows[j].first;
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsWindowLayoutTest, ::testing::Values(0, 1));

}  // namespace
