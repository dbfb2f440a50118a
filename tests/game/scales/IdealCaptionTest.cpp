/*
 * Renders the day scene in software at three screen widths and counts caption-coloured pixels, to
 * show that the caption is painted over the shop window and not behind it. For each width the
 * screen size is set before the scene loads, and the renderer gets the same size, so that mapped
 * canvas points match rows and columns of the frame read back. The caption's rectangle is split at
 * mid-height and the yellow counts of the two halves are compared. The screen size is static
 * state, so the fixture restores it after the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Bitmap;

// The "Spot on!" caption of an exact sale rises over the shop window: the window, a backdrop,
// must not hide its upper half.
class IdealCaptionTest : public cwtest::SceneFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(oldW, oldH);
        cwtest::SceneFixture::TearDown();
    }
    // Read while the fixture is constructed, before the test body changes the size.
    int oldW = engine::Screen::width(), oldH = engine::Screen::height();
};

// Caption-yellow pixels (#FFD23F) in rows [y0, y1) and columns [x0, x1) of the frame.
int Yellow(const Bitmap& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    // Clamping to the bitmap keeps a caption that is partly off the frame from reading outside it;
    // an empty or inverted range counts 0.
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const std::uint8_t* p = img.at(x, y);
            // The caption colour is (255, 210, 63). The ranges leave room for slightly blended
            // pixels, while white fails on green and blue.
            if (p[0] > 230 && p[1] > 180 && p[1] < 230 && p[2] < 110) ++n;
        }
    return n;
}

TEST_F(IdealCaptionTest, TheCaptionOverTheWindowIsDrawnWhole) {
    for (int width : {960, 1280, 1680}) {
        SCOPED_TRACE(std::to_string(width) + "x720");
        engine::Screen::SetSize(width, 720);
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        LoadContentScene("Day");
        std::string error;
        ASSERT_TRUE(engine->GetModule<engine::RenderModule>()->AttachSoftware(width, 720, error)) << error;
        StepSeconds(1.5);  // past the fade-in
        engine::GameObject* caption = Find("Shop/Scales/ScalesCanvas/Ideal");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(Find("Canvas/Window"), nullptr);
        // No sale is made here, so the caption is made opaque by hand; the frame stepped next
        // comes before the read.
        caption->GetComponent<engine::Image>()->color.a = 1;
        StepFrames(1);
        Bitmap img;
        ASSERT_TRUE(engine->GetModule<engine::RenderModule>()->ReadFrame(img));

        const engine::Rect c = caption->rectTransform()->WorldRect();
        const engine::Vec2 a = engine::CanvasMapping::CanvasToScreen({c.x, c.y});
        const engine::Vec2 b = engine::CanvasMapping::CanvasToScreen({c.x + c.w, c.y + c.h});
        // Sorting the mapped corners makes the result independent of which way the y axis runs on
        // the canvas and on the screen.
        const int x0 = int(std::min(a.x, b.x)), x1 = int(std::max(a.x, b.x));
        const int top = int(std::min(a.y, b.y)), bottom = int(std::max(a.y, b.y)), mid = (top + bottom) / 2;
        const engine::Rect w = Find("Canvas/Window")->rectTransform()->WorldRect();
        const float windowBottom = std::max(engine::CanvasMapping::CanvasToScreen({w.x, w.y}).y,
                                            engine::CanvasMapping::CanvasToScreen({w.x, w.y + w.h}).y);
        ASSERT_LT(top, int(windowBottom)) << "the caption no longer reaches the window: the check shows nothing";

        const int upper = Yellow(img, x0, top, x1, mid), lower = Yellow(img, x0, mid, x1, bottom);
        // Guards the ratio below: with almost no yellow in the lower half, a handful of stray
        // pixels above would pass. With 900 below, more than 300 are needed above.
        EXPECT_GT(lower, 200);
        EXPECT_GT(upper, lower / 3) << "the caption's upper half is hidden: " << upper << " yellow pixels against "
                                    << lower << " below";
    }
}

}  // namespace
