// Filled interface images. The interface Image component shares its name with the pixel Image, so
// this unit reads the software surface directly.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneFixture.h"

namespace {

// Checks that interface images draw only the part their fill settings leave visible. For every
// case a fresh engine loads the same black scene with one white 400x400 image, the fill fields are
// set on the live component, and a 1920x1080 software surface is attached. One frame is then
// stepped and single pixels are read straight from that surface. Probes are given in canvas
// points, which count y upwards, so the pixel helper has to turn them over.
class RenderCanvasTest : public cwtest::SceneFixture {
protected:
    // True when the pixel at canvas point (x, y) of a 1920x1080 frame is white.
    static bool White(SDL_Surface* s, int x, int y) {
        // Surface rows count downwards, so canvas y 1080 is row 0 and y 1 is row 1079; y 0 would
        // fall past the last row.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + (1080 - y) * s->pitch + x * 4;
        return p[0] > 250 && p[1] > 250 && p[2] > 250;
    }
};

TEST_F(RenderCanvasTest, FilledImagesClipByFillAmount) {
    struct Probe {
        int x, y;
        bool drawn;
    };
    struct Case {
        const char* name;
        engine::ImageType type;
        engine::FillMethod method;
        float fill;
        std::vector<Probe> probes;  // canvas points; the image covers 760..1160 x 340..740
    };
    using T = engine::ImageType;
    using M = engine::FillMethod;
    // A quarter of 400 is 100, so the horizontal edge is x 860 and the vertical one y 440. Radial
    // fill starts at the top and runs clockwise around (960,540): a quarter is the upper right
    // square.
    const Case cases[] = {
        {"horizontal quarter", T::Filled, M::Horizontal, 0.25f, {{780, 540, true}, {850, 700, true}, {870, 540, false}, {1100, 540, false}}},
        {"vertical quarter", T::Filled, M::Vertical, 0.25f, {{960, 360, true}, {1150, 430, true}, {960, 460, false}, {960, 700, false}}},
        {"radial quarter", T::Filled, M::Radial360, 0.25f, {{1060, 640, true}, {860, 640, false}, {1060, 440, false}, {860, 440, false}}},
        {"radial three quarters", T::Filled, M::Radial360, 0.75f, {{1060, 640, true}, {1060, 440, true}, {860, 440, true}, {860, 640, false}}},
        {"empty", T::Filled, M::Horizontal, 0, {{960, 540, false}, {770, 350, false}}},
        {"full", T::Filled, M::Vertical, 1, {{770, 730, true}, {1150, 350, true}}},
        {"simple ignores the amount", T::Simple, M::Horizontal, 0.25f, {{1100, 540, true}, {780, 360, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        LoadScene(R"({"objects":[{"name":"Cam","components":[{"type":"Camera","backgroundColor":"#000000"}]},
            {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
            {"name":"Bar","rect":{"size":[400,400]},"components":[{"type":"Image","color":"#FFFFFF"}]}]}]})");
        auto* img = Get<engine::Image>("Canvas/Bar");
        ASSERT_NE(img, nullptr);
        img->type = c.type;
        img->fillMethod = c.method;
        img->fillAmount = c.fill;
        auto* m = engine->GetModule<engine::RenderModule>();
        std::string error;
        ASSERT_TRUE(m->AttachSoftware(1920, 1080, error)) << error;
        StepFrames(1);
        for (const Probe& p : c.probes) EXPECT_EQ(White(m->surface(), p.x, p.y), p.drawn) << "canvas " << p.x << "," << p.y;
    }
}

}  // namespace
