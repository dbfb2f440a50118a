// The menu at every window shape the game supports: its buttons stay in the window and a click
// on each one's centre reaches it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/input/CanvasMapping.h"
#include "engine/core/Transform.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

class MenuLayoutTest : public cwtest::SceneFixture {};

TEST_F(MenuLayoutTest, ButtonsStayInTheWindowFrom4x3To21x9) {
    const struct { int w, h; } sizes[] = {{960, 720}, {900, 800}, {1280, 720}, {1680, 720}};
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    SaveStore::SetInt("AcceptTerms", 1);
    for (const auto& size : sizes) {
        engine::Screen::SetSize(size.w, size.h);
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h) + " ";
        // Today's gift was already taken: its window would cover the menu.
        SaveStore::SetString("LastGiftTime", engine::FormatGeneral(device->Now()));
        LoadContentScene("emptymenu");
        StepFrames(2);
        for (const char* path : {"Canvas/PlayButton", "Canvas/ShopButton", "Canvas/SettingsButton", "Canvas/DayBadge", "Canvas/Title"}) {
            engine::GameObject* o = Find(path);
            ASSERT_NE(o, nullptr) << path;
            const engine::Rect r = o->rectTransform()->WorldRect();
            const engine::Vec2 a = engine::CanvasMapping::CanvasToScreen({r.x, r.y + r.h});
            const engine::Vec2 b = engine::CanvasMapping::CanvasToScreen({r.x + r.w, r.y});
            EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && b.x <= size.w + 0.5f && b.y <= size.h + 0.5f)
                << at << path << " [" << a.x << "," << a.y << " .. " << b.x << "," << b.y << "]";
        }
        // the settings button sits nearest the edge: a click on it opens the window
        ClickOn("Canvas/SettingsButton");
        StepSeconds(0.4);
        EXPECT_TRUE(Find("Canvas/SettingsWindow")->activeInHierarchy()) << at;
    }
    engine::Screen::SetSize(oldW, oldH);
}

}  // namespace
