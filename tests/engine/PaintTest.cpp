// Painting into a sprite with the pointer (SpritePainter over PaintSurface): strokes, the mask,
// the reset, the changed-pixel count and the renderer's upload of only the changed rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PaintSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Bitmap;
using engine::Vec2;

// The glaze is a white 200x200 px picture at 100 px per unit in the middle of a 1280x720 screen
// whose camera shows 10 units of height (72 screen px per unit): picture pixel p lies at screen
// (568 + 0.72 p.x, 288 + 0.72 p.y).
Vec2 ScreenOf(Vec2 picture) { return {568 + 0.72f * picture.x, 288 + 0.72f * picture.y}; }

bool IsWhite(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255; }
bool IsBlue(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255; }

int CountChanged(const Bitmap& now, const Bitmap& before) {
    int n = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (std::memcmp(now.at(x, y), before.at(x, y), 4) != 0) ++n;
    return n;
}

class PaintTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        contentDir = content->path();
        cwtest::WriteFile(contentDir / "sprites" / "glaze.json",
                          R"({"size":[200,200],"shapes":[{"shape":"rect","x":0,"y":0,"w":200,"h":200,"fill":"#FFFFFF"}]})");
        cwtest::WriteFile(contentDir / "sprites" / "disc.json",
                          R"({"size":[200,200],"shapes":[{"shape":"circle","cx":100,"cy":100,"r":50,"fill":"#FFFFFF"}]})");
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        content.reset();
    }

    // Loads the painting scene on a software surface whose sprites go through textures, as in a
    // window, and draws its first frame.
    void LoadPainting(const std::string& painterFields) {
        std::string error;
        auto* m = engine->GetModule<engine::RenderModule>();
        ASSERT_TRUE(m->AttachSoftware(1280, 720, error)) << error;
        m->SetDirectSurfaceDrawing(false);
        LoadScene(R"({"objects":[
            {"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":5}]},
            {"name":"Glaze","components":[{"type":"SpriteRenderer","sprite":"glaze"},
                {"type":"SpritePainter","radius":4,"color":"#0000FF")" + painterFields + R"(}]},
            {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
                {"name":"Clear","rect":{"anchoredPosition":[-700,400],"size":[200,100]},"components":[{"type":"Image"},
                    {"type":"Button","onClick":[{"target":"Glaze#SpritePainter","method":"ResetPicture"}]}]}]}]})");
        painter = Get<engine::SpritePainter>("Glaze");
        ASSERT_NE(painter, nullptr);
        ASSERT_NE(painter->surface(), nullptr);
        original = painter->surface()->image();
        StepFrames(1);
    }

    const Bitmap& Picture() const { return painter->surface()->image(); }
    engine::TextureCache& Textures() { return *engine->GetModule<engine::RenderModule>()->textures(); }
    Bitmap DrawnFrame() {
        Bitmap frame;
        EXPECT_TRUE(engine->GetModule<engine::RenderModule>()->ReadFrame(frame));
        return frame;
    }

    std::unique_ptr<cwtest::TempDir> content;
    engine::SpritePainter* painter = nullptr;
    Bitmap original;
};

TEST_F(PaintTest, AFastDragPaintsAStrokeWithoutGapsAndCountsItsPixels) {
    struct Case {
        const char* name;
        const char* fields;
        float fromX;        // picture pixels along row 100; the drag ends at x = 190
        bool gapFree;       // every pixel between the ends is painted
        int minChanged;     // pixels at least (a 4 px disc holds about 50)
    };
    const Case cases[] = {
        {"joined", "", 10, true, 177 * 7},
        {"each position one disc", R"(,"joinPositions":false)", 10, false, 3 * 40},
        {"begun off the picture", "", -40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        LoadPainting(c.fields);
        const std::uint64_t uploadedBefore = Textures().uploadedPixels();
        // Three positions 90 picture px apart, far more than the 4 px brush.
        cwtest::InputDriver(*engine).Drag(ScreenOf({c.fromX, 100}), ScreenOf({190, 100}), 2);

        const Bitmap& pic = Picture();
        int painted = 0;
        for (int x = 12; x <= 188; ++x) painted += IsBlue(pic.at(x, 100));
        if (c.gapFree) {
            EXPECT_EQ(painted, 177);
            for (int x = 12; x <= 188; ++x)
                for (int y = 97; y <= 103; ++y) ASSERT_TRUE(IsBlue(pic.at(x, y))) << x << "," << y;
        } else {
            EXPECT_LT(painted, 177);
        }
        for (int x = 0; x < 200; ++x) {
            EXPECT_TRUE(IsWhite(pic.at(x, 94))) << x;  // beyond the radius
            EXPECT_TRUE(IsWhite(pic.at(x, 106))) << x;
        }
        const int changed = CountChanged(pic, original);
        EXPECT_EQ(painter->changedPixels(), changed);
        if (c.minChanged == 0) {
            EXPECT_EQ(changed, 0);
            continue;
        }
        EXPECT_GE(changed, c.minChanged);

        // Each frame sent only the rectangle it changed, not the 40,000-pixel picture.
        const std::uint64_t uploaded = Textures().uploadedPixels() - uploadedBefore;
        EXPECT_GE(uploaded, static_cast<std::uint64_t>(changed));
        EXPECT_LE(uploaded, 2u * 100 * 10 + 10 * 10);
        // And the frame drawn through the texture shows the paint.
        Bitmap frame = DrawnFrame();
        EXPECT_TRUE(IsBlue(frame.at(640, 360)));
        EXPECT_TRUE(IsWhite(frame.at(640, 340)));
    }
}

TEST_F(PaintTest, PaintOutsideTheMaskChangesNothing) {
    LoadPainting(R"(,"mask":"disc")");
    cwtest::InputDriver(*engine).Drag(ScreenOf({10, 100}), ScreenOf({190, 100}), 2);
    const Bitmap& pic = Picture();
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            if (std::memcmp(pic.at(x, y), original.at(x, y), 4) == 0) continue;
            ++changed;
            const float dx = x + 0.5f - 100, dy = y + 0.5f - 100;
            ASSERT_LE(dx * dx + dy * dy, 51.0f * 51.0f) << "painted outside the mask at " << x << "," << y;
        }
    EXPECT_TRUE(IsWhite(pic.at(20, 100)));
    EXPECT_TRUE(IsWhite(pic.at(180, 100)));
    for (int x = 52; x <= 148; ++x) EXPECT_TRUE(IsBlue(pic.at(x, 100))) << x;
    EXPECT_EQ(painter->changedPixels(), changed);
}

TEST_F(PaintTest, TheResetButtonRestoresTheOriginalPicture) {
    LoadPainting("");
    cwtest::InputDriver(*engine).Drag(ScreenOf({10, 100}), ScreenOf({190, 100}), 4);
    ASSERT_GT(painter->changedPixels(), 0);
    ASSERT_TRUE(IsBlue(DrawnFrame().at(640, 360)));

    ClickOn("Canvas/Clear");  // a press on the interface paints nothing
    EXPECT_EQ(CountChanged(Picture(), original), 0);
    EXPECT_EQ(painter->changedPixels(), 0);
    StepFrames(1);
    EXPECT_TRUE(IsWhite(DrawnFrame().at(640, 360)));

    // The content sprite itself was never painted: a second painter starts white.
    std::string error;
    engine::Sprite* content = engine->assets().GetSprite("glaze", error);
    ASSERT_NE(content, nullptr) << error;
    EXPECT_NE(content, painter->surface()->sprite());
    EXPECT_EQ(CountChanged(*content->image, original), 0);
}

TEST(PaintSurfaceTest, StampsAreDiscsClippedToThePicture) {
    engine::PaintSurface s(20, 20, {1, 1, 1, 1});
    // A disc of radius 2 at a pixel centre: the 13 pixels whose centres lie within 2.
    EXPECT_EQ(s.Stamp({10.5f, 10.5f}, 2, {0, 0, 1, 1}), 13);
    EXPECT_EQ(s.Stamp({10.5f, 10.5f}, 2, {0, 0, 1, 1}), 0);  // its own colour again is free
    EXPECT_EQ(s.Stamp({10.5f, 10.5f}, 0, {1, 0, 0, 1}), 1);  // another colour counts again
    EXPECT_EQ(s.changedPixels(), 14);
    // A stamp at the corner paints the quarter inside the picture and nothing outside.
    EXPECT_EQ(s.Stamp({0.5f, 0.5f}, 2, {0, 0, 1, 1}), 6);
    EXPECT_EQ(s.Stamp({-50, -50}, 3, {0, 0, 1, 1}), 0);
    EXPECT_EQ(s.Stroke({NAN, 0}, {5, 5}, 3, {0, 0, 1, 1}), 0);
    s.Reset();
    EXPECT_EQ(s.changedPixels(), 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_TRUE(IsWhite(s.image().at(x, y)));
}

}  // namespace
