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
#include "tests/game/day/DayLayout.h"
#include "tests/support/SceneFixture.h"

namespace {

using daylayout::Box;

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
        return r ? daylayout::SpriteBox(*r) : Box{0, 0, 0, 0};
    }
    // An interface element's rectangle in world units at the current window shape.
    Box ElementBox(const std::string& path) const {
        engine::GameObject* o = Find(path);
        EXPECT_TRUE(o && o->rectTransform()) << path;
        return o ? daylayout::ElementBox(*o) : Box{0, 0, 0, 0};
    }

    int oldW = engine::Screen::width(), oldH = engine::Screen::height();
};

TEST_F(InteriorLayoutTest, BoughtCosmeticsStayClearOfTheScalesTheBubblesAndTheConfirmButton) {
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
            std::vector<std::pair<std::string, Box>> front = daylayout::ScalesBoxes(*Find(m));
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
