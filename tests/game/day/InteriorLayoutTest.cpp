#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

// World rectangle, x0 < x1 and y0 < y1.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

// Bought cosmetics in the shipped day stay clear of what stands in front of them: the scales
// (body, dial, pans and what lies on the pans), the customers' bubbles and the confirm button,
// at the narrowest, the usual and the widest window shapes and for every scales model.
class InteriorLayoutTest : public cwtest::SceneFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(oldW, oldH);
        cwtest::SceneFixture::TearDown();
    }

    // The picture's rectangle of a sprite object (shown or not).
    Box SpriteBox(const std::string& path) const {
        engine::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
        EXPECT_TRUE(r && r->sprite) << path;
        if (!r || !r->sprite) return {0, 0, 0, 0};
        const engine::Vec3 p = r->transform().position(), k = r->transform().lossyScale();
        const float w = r->sprite->width() / r->sprite->pixelsPerUnit * std::fabs(k.x);
        const float h = r->sprite->height() / r->sprite->pixelsPerUnit * std::fabs(k.y);
        const float x0 = p.x - r->sprite->pivot.x * w, y0 = p.y - r->sprite->pivot.y * h;
        return {x0, y0, x0 + w, y0 + h};
    }
    // An interface element's rectangle in world units at the current window shape.
    Box ElementBox(const std::string& path) const {
        engine::GameObject* o = Find(path);
        EXPECT_TRUE(o && o->rectTransform()) << path;
        if (!o || !o->rectTransform()) return {0, 0, 0, 0};
        const engine::Rect c = o->rectTransform()->WorldRect();
        const engine::Vec2 a = engine::CanvasMapping::ScreenToWorld(engine::CanvasMapping::CanvasToScreen({c.x, c.y}));
        const engine::Vec2 b = engine::CanvasMapping::ScreenToWorld(engine::CanvasMapping::CanvasToScreen({c.x + c.w, c.y + c.h}));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    int oldW = engine::Screen::width(), oldH = engine::Screen::height();
};

TEST_F(InteriorLayoutTest, BoughtCosmeticsStayClearOfTheScalesTheBubblesAndTheConfirmButton) {
    // What a pan can carry reaches this far above its centre (a heap of sweets, stacked weights).
    const float load = 1.3f;
    const char* bought[] = {"Cosmetics/Closets/Full_d1_p0_c0", "Cosmetics/Closets/Full_d1_p1_c0",
                            "Cosmetics/Lamps/Lamp1/Left",      "Cosmetics/Lamps/Lamp1/Right",
                            "Cosmetics/Paint",                 "Cosmetics/BrokenPaint"};
    const int widths[] = {960, 1280, 1680};
    int checked = 0;
    for (int width : widths) {
        for (int model = 0; model < 4; ++model) {
            SCOPED_TRACE(std::to_string(width) + "x720, scales model " + std::to_string(model));
            engine::Screen::SetSize(width, 720);
            SaveStore::SetInt("Days", 5);
            SaveStore::SetInt("Rated", 1);
            SaveStore::SetInt("SelectedScales", model);
            LoadContentScene("Day");
            StepFrames(1);
            const std::string m = "Shop/Scales/Model" + std::to_string(model);
            ASSERT_TRUE(Find(m) && Find(m)->activeInHierarchy());
            std::vector<std::pair<std::string, Box>> front;
            for (engine::SpriteRenderer* r : Find(m)->GetComponentsInChildren<engine::SpriteRenderer>()) {
                if (!r->sprite) continue;
                const std::string path = r->gameObject().path();
                Box b = SpriteBox(path);
                if (r->gameObject().name == "Left" || r->gameObject().name == "Right") b.y1 = std::max(b.y1, (b.y0 + b.y1) / 2 + load);
                front.push_back({path, b});
            }
            for (const auto& bubble : Find("Canvas/Bubbles")->children()) front.push_back({bubble->path(), ElementBox(bubble->path())});
            front.push_back({"Canvas/ConfirmButton", ElementBox("Canvas/ConfirmButton")});
            ASSERT_GT(front.size(), 10u);
            for (const char* item : bought) {
                const Box b = SpriteBox(item);
                for (const auto& [what, f] : front) {
                    ++checked;
                    EXPECT_FALSE(b.Overlaps(f)) << item << " " << b << " lies behind " << what << " " << f;
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
