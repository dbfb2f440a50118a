// The renderer on the software surface: world sprites, sprite masks, canvases, text, captures,
// screenshots and the sprite loader. Pixels are read back and compared with what the scene asks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Capture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Bitmap;
using nlohmann::json;

// Draws scenes on an in-memory software surface and checks the resulting pixels, along with the
// camera and canvas mapping, text parsing and layout, sprite loading and screenshots around them.
// A typical test writes a scene as JSON, loads it, adopts generated sprites, steps one frame,
// reads it back as a bitmap and compares chosen pixels within a tolerance. Sprites are adopted by
// the running engine, so tests that restart it adopt them again before drawing. Several tests
// repeat their cases with direct surface drawing on and off, since both paths must give the same
// picture.
struct Rgba {
    int r, g, b, a;
};

// Does no bounds check of its own, so callers pass coordinates inside the image.
Rgba Px(const Bitmap& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance is inclusive and applies to each channel separately. Alpha counts too, so an
// opaque and a transparent black do not match.
bool Close(Rgba got, Rgba want, int tol) {
    return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
           std::abs(got.a - want.a) <= tol;
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tol = 3) {
    if (Close(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a << ") want (" << want.r
                                         << "," << want.g << "," << want.b << "," << want.a << ")";
}

std::shared_ptr<Bitmap> Solid(int w, int h, Rgba c) {
    auto img = std::make_shared<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img->at(x, y);
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b), p[3] = static_cast<uint8_t>(c.a);
        }
    return img;
}

// Pixels that differ from the colour inside [x0,x1) x [y0,y1).
int CountNot(const Bitmap& img, Rgba bg, int x0, int y0, int x1, int y1, int tol = 8) {
    // The rectangle is clamped to the image, so callers may pass bounds that reach past its edges.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += !Close(Px(img, x, y), bg, tol);
    return n;
}

// Binary mode keeps the bytes exactly as given; on Windows text mode would turn each newline into
// two bytes, which would alter the PNG signature written by the loader test.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

const Rgba kBlack{0, 0, 0, 255};

class RenderTest : public cwtest::SceneFixture {
protected:
    // The directory, contentDir and the red sprite are in place before the base SetUp runs.
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        contentDir = content->path();
        // A red square 100x100 px at 100 px per unit: one world unit.
        WriteFile(contentDir / "sprites" / "red.json",
                  R"({"size":[100,100],"shapes":[{"shape":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#FF0000"}]})");
        SceneFixture::SetUp();
    }
    // Reverse order of SetUp: the base class finishes first, so the content directory outlives
    // whatever it shuts down.
    void TearDown() override {
        SceneFixture::TearDown();
        content.reset();
    }

    // Looked up on each call and not kept, because many tests restart the engine halfway through.
    engine::RenderModule& Module() {
        auto* m = engine->GetModule<engine::RenderModule>();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    // Draws one frame on a w x h software surface and reads it.
    Bitmap Frame(int w = 1280, int h = 720) {
        auto& m = Module();
        // The surface is attached again only when the size changes or nothing is attached. Two
        // calls in a row with the same size therefore draw on the same target, which the texture
        // test relies on to see cached pictures.
        if (!m.attached() || m.width() != w || m.height() != h) {
            std::string err;
            // EXPECT is used because the ASSERT macros return without a value and cannot stand in
            // a function that returns a Bitmap.
            EXPECT_TRUE(m.AttachSoftware(w, h, err)) << err;
        }
        StepFrames(1);
        Bitmap img;
        EXPECT_TRUE(m.ReadFrame(img));
        return img;
    }

    // Hands the sprite to the engine's assets and returns a plain pointer for a component to refer
    // to. With the default 100 pixels per unit, a 50 px image is half a world unit wide.
    engine::Sprite* Adopt(std::shared_ptr<Bitmap> img, float ppu = 100, engine::Vec2 pivot = {0.5f, 0.5f}) {
        return engine->assets().Adopt(engine::Sprite::FromImage(std::move(img), ppu, pivot));
    }

    // Camera at the origin, 5 units half height (72 px per unit at 720 px), black background.
    static std::string CameraJson(float x = 0, float y = 0, float size = 5) {
        return R"({"name":"Cam","transform":{"position":[)" + std::to_string(x) + "," + std::to_string(y) +
               R"(,-10]},"components":[{"type":"Camera","orthographicSize":)" + std::to_string(size) + R"(,"backgroundColor":"#000000"}]})";
    }

    std::unique_ptr<cwtest::TempDir> content;
};

// One frame shows the layers together: a world sprite, a half transparent picture above it and
// Cyrillic text. Canvas sizes shrink by 720/1080, so the blue image's left edge 1176 becomes 784,
// and its top at 600 + 96 = 696 becomes row 720 - 464 = 256.
TEST_F(RenderTest, SpriteUnderHalfTransparentUiImageAndCyrillicText) {
    LoadScene(R"({"objects":[)" + CameraJson() + R"(,
        {"name":"Red","transform":{"position":[2,1,0]},"components":[{"type":"SpriteRenderer","sprite":"red"}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Blue","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[1176,600],"size":[200,96]},
           "components":[{"type":"Image","color":[0,0,1,0.5]}]},
          {"name":"Label","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[100,100],"size":[600,200]},
           "components":[{"type":"Text","text":"Весы","fontSize":80,"color":"#FFFFFF"}]}]}]})");
    Bitmap img = Frame();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The sprite: world (2,1) is screen (784,288), 72 px wide.
    EXPECT_TRUE(Near(Px(img, 760, 288), {255, 0, 0, 255}));
    // The sprite reaches 36 px from its centre in each direction, so 40 px away is just outside
    // it.
    EXPECT_TRUE(Near(Px(img, 784 - 40, 288), kBlack));
    EXPECT_TRUE(Near(Px(img, 784, 288 + 40), kBlack));
    // The blue image covers screen x 784..917, y 256..320: over red and over the background.
    EXPECT_TRUE(Near(Px(img, 800, 288), {128, 0, 128, 255}, 4));
    // Half of blue over black gives 128, and the frame stays opaque.
    EXPECT_TRUE(Near(Px(img, 900, 288), {0, 0, 128, 255}, 4));
    EXPECT_TRUE(Near(Px(img, 930, 288), kBlack));
    // The text's rectangle is screen x 66..466, y 520..653; its letters stay inside it.
    EXPECT_GT(CountNot(img, kBlack, 66, 520, 467, 654), 500);
    // The band from row 440 down lies below both the sprite and the blue image, so only text can
    // colour it. Taking away the pixels inside the label's rectangle leaves those that strayed out
    // of it.
    int outside = CountNot(img, kBlack, 0, 440, 1280, 720) - CountNot(img, kBlack, 66, 520, 467, 654);
    EXPECT_EQ(outside, 0);
}

// A camera with fitAspect 16:9 keeps the view's full width on narrower screens (the view grows
// taller), and the canvas shrinks with it, so canvas and world stay in register at every shape;
// at 16:9 and wider nothing changes.
TEST_F(RenderTest, FitAspectKeepsTheWidthOnNarrowScreensAndTheCanvasInRegister) {
    // The view is 10.8 units tall and at least 10.8 * 1.7777778 = 19.2 wide. At 960x720 the width
    // decides: 960 / 1920 gives a canvas scale of 0.5. At 1680x720 the height decides: the width
    // grows to 10.8 * 1680 / 720 = 25.2 and the scale is 720 / 1080.
    struct Case {
        int w, h;
        float viewWidth, canvasScale;  // world units across the screen, canvas pixels a unit
    } cases[] = {{960, 720, 19.2f, 0.5f}, {900, 800, 19.2f, 900 / 1920.0f}, {1280, 720, 19.2f, 720 / 1080.0f},
                 {1680, 720, 25.2f, 720 / 1080.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        RestartEngine();
        // No surface is attached in this test, and the mapping calls below take no size, so the
        // screen size is set by hand.
        engine::Screen::SetSize(c.w, c.h);
        LoadScene(R"({"objects":[{"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera",)"
                  R"("orthographicSize":5.4,"fitAspect":1.7777778}]}]})");
        auto* cam = Get<engine::Camera>("Cam");
        ASSERT_NE(cam, nullptr);
        EXPECT_NEAR(cam->ScreenToWorldPoint({float(c.w), 0}).x - cam->ScreenToWorldPoint({0, 0}).x, c.viewWidth, 1e-3);
        EXPECT_NEAR(engine::Canvas::ScaleFor(c.w, c.h), c.canvasScale, 1e-5);
        // The canvas's centre is the screen's centre, and canvas corners land on the same world
        // points (100 canvas units a world unit) whatever the shape.
        engine::Vec2 mid = engine::CanvasMapping::CanvasToScreen({960, 540});
        EXPECT_NEAR(mid.x, c.w * 0.5f, 1e-3);
        EXPECT_NEAR(mid.y, c.h * 0.5f, 1e-3);
        // For example (300,850) is world (-6.6, 3.1) at each size. At 960x720 a canvas unit is 0.5
        // px and a world unit 960 / 19.2 = 50 px, which is the same ratio of 100.
        for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{1920, 1080}, engine::Vec2{300, 850}}) {
            engine::Vec2 w = engine::CanvasMapping::CanvasToWorld(p);
            EXPECT_NEAR(w.x, (p.x - 960) / 100, 1e-3);
            EXPECT_NEAR(w.y, (p.y - 540) / 100, 1e-3);
            engine::Vec2 back = engine::CanvasMapping::ScreenToCanvas(engine::CanvasMapping::CanvasToScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
    }
}

// Ties the camera's arithmetic to real pixels: conversions must undo each other, and a sprite
// placed through them must appear at the screen point they started from.
TEST_F(RenderTest, ScreenAndWorldRoundTripAndSpritesLandWhereTheCameraSays) {
    struct Case {
        int w, h;
        float camX, camY, size;
    };
    for (const Case& c : {Case{1280, 720, 0, 0, 5}, Case{1920, 1080, 0, 0, 5}, Case{1280, 720, 3, -2, 4}, Case{1920, 1080, -1.5f, 2, 7}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " cam " + std::to_string(c.camX) + "," + std::to_string(c.camY));
        RestartEngine();
        LoadScene(R"({"objects":[)" + CameraJson(c.camX, c.camY, c.size) + R"(,{"name":"Dot","components":[{"type":"SpriteRenderer"}]}]})");
        auto* cam = Get<engine::Camera>("Cam");
        ASSERT_NE(cam, nullptr);
        // The orthographic size is half the view's height, so 720 px at size 5 gives 72 px per
        // unit, and 1080 px at size 7 about 77.1.
        EXPECT_FLOAT_EQ(cam->pixelsPerUnit(c.h), c.h / (2 * c.size));
        for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{c.w * 0.5f, c.h * 0.5f}, engine::Vec2{123.5f, 77.25f},
                               engine::Vec2{float(c.w), float(c.h)}}) {
            engine::Vec2 w = cam->ScreenToWorldPoint(p, c.w, c.h);
            engine::Vec2 back = cam->WorldToScreenPoint(w, c.w, c.h);
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // The centre of the view is the camera's position; screen y grows downwards.
        engine::Vec2 mid = cam->ScreenToWorldPoint({c.w * 0.5f, c.h * 0.5f}, c.w, c.h);
        EXPECT_NEAR(mid.x, c.camX, 1e-4);
        EXPECT_NEAR(mid.y, c.camY, 1e-4);
        // Screen row 0 is the top of the view, so it has the larger world y.
        EXPECT_GT(cam->ScreenToWorldPoint({0, 0}, c.w, c.h).y, mid.y);

        // A 20x20 px sprite placed at the world point under screen (300,200) draws there.
        auto* dot = Get<engine::SpriteRenderer>("Dot");
        float ppu = cam->pixelsPerUnit(c.h);
        // Using the camera's own pixels per unit makes one image pixel one screen pixel at every
        // size tested, so the square covers 290..310 by 190..210.
        dot->sprite = Adopt(Solid(20, 20, {0, 255, 0, 255}), ppu);
        engine::Vec2 target = cam->ScreenToWorldPoint({300, 200}, c.w, c.h);
        dot->transform().position({target.x, target.y, 0});
        Bitmap img = Frame(c.w, c.h);
        EXPECT_TRUE(Near(Px(img, 300, 200), {0, 255, 0, 255}));
        // One pixel inside the corner is green, while the next two probes lie two pixels outside
        // the left and bottom edges.
        EXPECT_TRUE(Near(Px(img, 291, 191), {0, 255, 0, 255}));
        EXPECT_TRUE(Near(Px(img, 288, 200), kBlack));
        EXPECT_TRUE(Near(Px(img, 300, 212), kBlack));
        // Attaching the surface in Frame also has to update the global screen size.
        EXPECT_EQ(engine::Screen::width(), c.w);
    }
}

// A capture renders the camera's world view to an image of its own, at a size unrelated to the
// window. The white canvas image covers the whole screen so that it would show up at once if
// canvases leaked into the capture.
TEST_F(RenderTest, CameraCaptureKeepsAlphaAndColours) {
    LoadScene(R"({"objects":[)" + CameraJson() + R"(,
        {"name":"Solid","transform":{"position":[-1,0,0]},"components":[{"type":"SpriteRenderer"}]},
        {"name":"Glass","transform":{"position":[1,0,0]},"components":[{"type":"SpriteRenderer"}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Cover","rect":{"stretch":true},"components":[{"type":"Image","color":"#FFFFFF"}]}]}]})");
    Get<engine::SpriteRenderer>("Solid")->sprite = Adopt(Solid(50, 50, {200, 100, 50, 255}));
    Get<engine::SpriteRenderer>("Glass")->sprite = Adopt(Solid(50, 50, {0, 60, 255, 128}));
    auto* cam = Get<engine::Camera>("Cam");
    // 200x200 px at 5 units half height: 20 px per unit; sprites are 0.5 units = 10 px.
    Bitmap cap = engine::RenderCameraToImage(*cam, 200, 200, true);
    ASSERT_EQ(cap.width, 200);
    ASSERT_EQ(cap.height, 200);
    EXPECT_EQ(Px(cap, 0, 0).a, 0);
    EXPECT_EQ(Px(cap, 199, 199).a, 0);
    EXPECT_EQ(Px(cap, 100, 100).a, 0);  // between the sprites
    EXPECT_TRUE(Near(Px(cap, 80, 100), {200, 100, 50, 255}, 1));
    // Over a transparent background the colour must come back at full strength with its own alpha,
    // not darkened by it.
    EXPECT_TRUE(Near(Px(cap, 120, 100), {0, 60, 255, 128}, 3));
    // The canvas is not part of a capture; an opaque background fills the rest.
    Bitmap opaque = engine::RenderCameraToImage(*cam, 200, 200, false);
    EXPECT_TRUE(Near(Px(opaque, 0, 0), kBlack));
    // Blended over opaque black, the same pixel becomes 60 * 128 / 255 = 30 green and 128 blue.
    EXPECT_TRUE(Near(Px(opaque, 120, 100), {0, 30, 128, 255}, 3));
    // A zero or far too large size gives back an empty image, recognised by its width of 0.
    EXPECT_EQ(engine::RenderCameraToImage(*cam, 0, 10, true).width, 0);
    EXPECT_EQ(engine::RenderCameraToImage(*cam, 100000, 10, true).width, 0);
}

// A sprite may ignore masks, show only under them or show only away from them, and a mask acts
// only on the sorting orders in its range. A mask whose range starts at 5 misses the strip at
// order 0: an inside sprite then vanishes altogether and an outside one shows whole.
TEST_F(RenderTest, SpriteMaskInsideAndOutside) {
    struct Case {
        const char* interaction;
        int orderMin;
        bool inMask, outOfMask;  // green visible at a point under the mask / away from it
    };
    const Case cases[] = {
        {"None", -100, true, true},
        {"VisibleInsideMask", -100, true, false},
        {"VisibleOutsideMask", -100, false, true},
        {"VisibleInsideMask", 5, false, false},  // the mask does not reach sorting order 0
        {"VisibleOutsideMask", 5, true, true},
    };
    for (bool direct : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(direct ? "drawn on the surface" : "drawn through textures");
        SCOPED_TRACE(std::string(c.interaction) + " orderMin " + std::to_string(c.orderMin));
        RestartEngine();
        // The setting belongs to the module, so it is applied again after each restart and before
        // the first frame.
        Module().SetDirectSurfaceDrawing(direct);
        LoadScene(R"({"objects":[)" + CameraJson() + R"(,
            {"name":"Mask","transform":{"position":[-1,0,0],"rotation":45},"components":[{"type":"SpriteMask","orderMin":)" +
                  std::to_string(c.orderMin) + R"(}]},
            {"name":"Green","components":[{"type":"SpriteRenderer","maskInteraction":")" + c.interaction + R"("}]}]})");
        // The mask: a 1-unit square with a transparent ring; the green strip spans x -1.5..1.5.
        auto maskImg = Solid(100, 100, {255, 255, 255, 255});
        // Transparent pixels of the mask image must not count as mask. The opaque part left is
        // 80x80 px, 0.8 units wide, and once turned by 45 degrees its corners reach about 0.57
        // units from the centre.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (x < 10 || y < 10 || x >= 90 || y >= 90) maskImg->at(x, y)[3] = 0;
        Get<engine::SpriteMask>("Mask")->sprite = Adopt(maskImg);
        Get<engine::SpriteRenderer>("Green")->sprite = Adopt(Solid(300, 100, {0, 255, 0, 255}));
        Bitmap img = Frame();
        // World (-1,0) is screen (568,360); world (1,0) is (712,360).
        EXPECT_EQ(static_cast<bool>(Near(Px(img, 568, 360), {0, 255, 0, 255})), c.inMask);
        EXPECT_EQ(static_cast<bool>(Near(Px(img, 712, 360), {0, 255, 0, 255})), c.outOfMask);
        // The mask is turned 45 degrees: world (-1.45,0.45) lies on the strip but off the mask.
        if (std::string(c.interaction) == "VisibleInsideMask" && c.orderMin < 0) {
            // The pixel is 0.44 units left of and 0.44 above the mask's centre. The turned square
            // holds only points whose two distances add up to about 0.57 or less, so 0.89 is off
            // it.
            EXPECT_TRUE(Near(Px(img, 536, 328), kBlack));
        }
        // Masks themselves draw nothing.
        EXPECT_TRUE(Near(Px(img, 568, 320), kBlack));
    }
}

// Two overlapping squares show which one is drawn last. Sorting order decides first, then the
// lower z, and with both equal the later object in the scene wins.
TEST_F(RenderTest, DrawOrderBySortingOrderThenZThenSceneOrder) {
    struct Case {
        int orderA, orderB;
        float zA, zB;
        bool aOnTop;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false},  // same order and z: the later object (B) is on top
        {1, 0, 0, 0, true},   // higher sorting order on top
        {0, 1, 5, -5, false}, // sorting order wins over z
        {0, 0, -1, 0, true},  // lower z is nearer
        {0, 0, 2, 1, false},
    };
    for (bool direct : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(direct ? "drawn on the surface" : "drawn through textures");
        SCOPED_TRACE(::testing::Message() << c.orderA << "," << c.orderB << " z " << c.zA << "," << c.zB);
        RestartEngine();
        Module().SetDirectSurfaceDrawing(direct);
        LoadScene(R"({"objects":[)" + CameraJson() + R"(,
            {"name":"A","transform":{"position":[0,0,)" + std::to_string(c.zA) + R"(]},"components":[{"type":"SpriteRenderer","sortingOrder":)" +
                  std::to_string(c.orderA) + R"(}]},
            {"name":"B","transform":{"position":[0.2,0,)" + std::to_string(c.zB) + R"(]},"components":[{"type":"SpriteRenderer","sortingOrder":)" +
                  std::to_string(c.orderB) + R"(}]}]})");
        Get<engine::SpriteRenderer>("A")->sprite = Adopt(Solid(100, 100, {255, 0, 0, 255}));
        Get<engine::SpriteRenderer>("B")->sprite = Adopt(Solid(100, 100, {0, 0, 255, 255}));
        Bitmap img = Frame();
        // A covers columns 604..676 and B, 0.2 units to the right, about 618..690, so column 650
        // belongs to both and shows the upper one.
        EXPECT_TRUE(Near(Px(img, 650, 360), c.aOnTop ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}));
        // The list runs from back to front, so its last entry is the sprite on top. This checks
        // the order itself as well as the pixels it leads to.
        auto order = engine::WorldRenderer::DrawOrder(*engine);
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order.back()->gameObject().name, c.aOnTop ? "A" : "B");
    }
}

// The sprite is red on the left and green on the right, so a mirror or a turn shows in which
// colour meets each probe. Positive rotation is counter-clockwise: a quarter turn carries the
// green right end to the top.
TEST_F(RenderTest, FlipScaleAndRotationTurnTheSpriteTheRightWay) {
    struct Case {
        const char* name;
        bool flipX;
        float scaleX, rotation;
        Rgba left, right, top, bottom;  // colours 20 px from the centre
    };
    const Rgba R{255, 0, 0, 255}, G{0, 255, 0, 255};
    const Case cases[] = {
        {"plain", false, 1, 0, R, G, kBlack, kBlack},
        {"flipX", true, 1, 0, G, R, kBlack, kBlack},
        {"negative scale", false, -1, 0, G, R, kBlack, kBlack},
        {"half turn", false, 1, 180, G, R, kBlack, kBlack},
        {"quarter turn counter-clockwise", false, 1, 90, kBlack, kBlack, G, R},
    };
    for (bool direct : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(direct ? "drawn on the surface" : "drawn through textures");
        SCOPED_TRACE(c.name);
        RestartEngine();
        Module().SetDirectSurfaceDrawing(direct);
        LoadScene(R"({"objects":[)" + CameraJson() + R"(,{"name":"S","transform":{"rotation":)" + std::to_string(c.rotation) +
                  R"(,"scale":[)" + std::to_string(c.scaleX) + R"(,1]},"components":[{"type":"SpriteRenderer","flipX":)" +
                  (c.flipX ? "true" : "false") + "}]}]}");
        // 100x40 px, the left half red and the right half green: 72x29 px on screen.
        auto img = Solid(100, 40, G);
        // Starts from an all green image and turns columns 0..49 red, leaving alpha as it was.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) img->at(x, y)[1] = 0, img->at(x, y)[0] = 255;
        Get<engine::SpriteRenderer>("S")->sprite = Adopt(img);
        Bitmap f = Frame();
        // Lying flat, the sprite covers columns 604..676 and rows of about 346..374, so the probes
        // at 340 and 380 miss it. After a quarter turn it is 29 px wide, and the side probes at
        // 620 and 660 miss instead.
        EXPECT_TRUE(Near(Px(f, 620, 360), c.left));
        EXPECT_TRUE(Near(Px(f, 660, 360), c.right));
        EXPECT_TRUE(Near(Px(f, 640, 340), c.top));
        EXPECT_TRUE(Near(Px(f, 640, 380), c.bottom));
    }
}

TEST_F(RenderTest, PreserveAspectKeepsTheSpriteShape) {
    // A 2:1 sprite kept in proportion inside a square leaves bands above and below; stretched it fills.
    std::string error;
    // The picture is saved before the engine restarts in the loop, so it is on disk when the scene
    // asks for it.
    ASSERT_TRUE(engine::SavePng(*Solid(200, 100, {0, 0, 255, 255}), (contentDir / "sprites" / "wide.png").string(), error)) << error;
    for (bool keep : {true, false}) {
        RestartEngine();
        LoadScene(R"({"objects":[)" + CameraJson() + R"(,{"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
            {"name":"Pic","rect":{"size":[400,400]},"components":[{"type":"Image","sprite":"wide","preserveAspect":)" +
                  (keep ? "true" : "false") + "}]}]}]}");
        Bitmap f = Frame(1920, 1080);
        EXPECT_TRUE(Near(Px(f, 960, 540), {0, 0, 255, 255}));
        // The image's rectangle covers rows 340..740. Kept at 2:1, the picture is 400x200 and
        // fills only rows 440..640, so row 390 is bare; stretched, it reaches there as well.
        EXPECT_TRUE(Near(Px(f, 960, 540 - 150), keep ? kBlack : Rgba{0, 0, 255, 255}));
        // Ten pixels inside the left edge: the full width is used in both modes.
        EXPECT_TRUE(Near(Px(f, 770, 540), {0, 0, 255, 255}));
    }
}

// No scene is loaded, so no camera's fitAspect changes the scale, and the height alone sets it.
TEST_F(RenderTest, CanvasMappingScalesByHeightAndCentresHorizontally) {
    struct Case {
        int w, h;
        engine::Rect canvas, screen;
    };
    // Canvas rectangles are placed by their lower left corner with y upwards, screen ones by the
    // upper left with y downwards. At 1280x720 the scale is 2/3, so the top edge 60 + 90 = 150
    // becomes row 720 - 100 = 620. At 2560 wide the spare 640 px are split into 320 on each side,
    // and at 1080 wide the same sum gives -420, so the canvas hangs over both edges.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {1280, 720, {0, 0, 1920, 1080}, {0, 0, 1280, 720}},
        {1280, 720, {300, 60, 150, 90}, {200, 620, 100, 60}},
        {2560, 1080, {0, 0, 1920, 1080}, {320, 0, 1920, 1080}},
        {1080, 1080, {960, 540, 10, 10}, {-420 + 960, 530, 10, 10}},
    };
    for (const Case& c : cases) {
        engine::Rect s = engine::CanvasRenderer::ToScreen(c.canvas, c.w, c.h);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.w, c.screen.w, 1e-3);
        EXPECT_NEAR(s.h, c.screen.h, 1e-3);
    }
}

// A canvas group's alpha applies to the images below it, and canvases stack by sorting order and
// not by their place in the scene.
TEST_F(RenderTest, CanvasGroupsFadeAndSortingOrderStacksCanvases) {
    LoadScene(R"({"objects":[)" + CameraJson() + R"(,
        {"name":"Top","rect":{"stretch":true},"components":[{"type":"Canvas","sortingOrder":5}],"children":[
          {"name":"Faded","rect":{"anchor":[0,0],"pivot":[0,0],"size":[100,100]},"components":[{"type":"CanvasGroup","alpha":0.5}],"children":[
            {"name":"Img","rect":{"stretch":true},"components":[{"type":"Image","color":"#FFFFFF"}]}]}]},
        {"name":"Under","rect":{"stretch":true},"components":[{"type":"Canvas","sortingOrder":1}],"children":[
          {"name":"Img","rect":{"anchor":[0,0],"pivot":[0,0],"size":[200,100]},"components":[{"type":"Image","color":"#FF0000"}]}]}]})");
    Bitmap f = Frame(1920, 1080);
    // The later canvas in the scene has the lower sorting order and draws first.
    EXPECT_TRUE(Near(Px(f, 50, 1030), {255, 128, 128, 255}, 3));
    // Column 150 is beyond the 100 px wide faded image but still on the 200 px wide red one, which
    // shows unblended.
    EXPECT_TRUE(Near(Px(f, 150, 1030), {255, 0, 0, 255}));
    // At alpha 0 the white image must vanish entirely and leave plain red, while its canvas stays
    // on top.
    Get<engine::CanvasGroup>("Top/Faded")->alpha = 0;
    f = Frame(1920, 1080);
    EXPECT_TRUE(Near(Px(f, 50, 1030), {255, 0, 0, 255}));
}

// Counts coloured pixels instead of comparing glyph shapes, so the checks hold for small
// differences in how letters are drawn.
TEST_F(RenderTest, RichTextColoursVisibleCharactersAndWrapping) {
    LoadScene(R"({"objects":[)" + CameraJson() + R"(,{"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
        {"name":"T","rect":{"anchor":[0,0],"pivot":[0,0],"size":[800,200]},"components":[{"type":"Text","fontSize":100,"color":"#FF0000","alignment":"TopLeft"}]}]}]})");
    auto* text = Get<engine::Text>("Canvas/T");
    // Text rect on the 1920x1080 frame: x 0..800, y 880..1080.
    auto count = [&](Rgba c, int tol) {
        // Each call draws a new frame, so it sees the text and settings made just before it. Rows
        // start 20 above the rectangle to catch letters that rise out of it.
        Bitmap f = Frame(1920, 1080);
        int n = 0;
        for (int y = 860; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) n += Close(Px(f, x, y), c, tol);
        return n;
    };
    text->text("<color=#00FF00>ШШ</color>");
    EXPECT_GT(count({0, 255, 0, 255}, 40), 300);
    // The tag's colour replaces the component's red completely.
    EXPECT_EQ(count({255, 0, 0, 255}, 40), 0);
    text->text("ШШ<color=#00FF0000>ШШ</color>");
    int redTwo = count({255, 0, 0, 255}, 40);
    EXPECT_GT(redTwo, 300);
    // A colour with zero alpha hides its letters. The wide tolerance would also catch greenish
    // pixels that are not pure green.
    EXPECT_EQ(count({0, 255, 0, 255}, 100), 0);
    text->maxVisibleCharacters = 1;
    int redOne = count({255, 0, 0, 255}, 40);
    EXPECT_GT(redOne, 100);
    // One of two equal letters should leave about half the red, so three quarters is a roomy upper
    // limit.
    EXPECT_LT(redOne, redTwo * 3 / 4);
    // Zero hides the whole text, while -1 below lifts the limit.
    text->maxVisibleCharacters = 0;
    EXPECT_EQ(count({255, 0, 0, 255}, 100), 0);
    text->maxVisibleCharacters = -1;

    // A wrapped word starts the next line at the rectangle's left edge.
    text->fontSize = 60;
    text->text("ШШШШ ШШШШ ШШШШ ШШШШ");
    {
        Bitmap f = Frame(1920, 1080);
        // Row 955 separates the two lines of this text, so red below it belongs to the second
        // line. The counters tell whether that line starts at the left, reaches far enough for two
        // words and stays within the 800 px width.
        int secondLineLeft = 0, secondLineRight = -1, outside = 0;
        for (int y = 880; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) {
                bool red = Close(Px(f, x, y), {255, 0, 0, 255}, 40);
                if (red && y > 955 && x < 300) ++secondLineLeft;
                if (red && y > 955) secondLineRight = std::max(secondLineRight, x);
                if (red && x > 800) ++outside;
            }
        EXPECT_GT(secondLineLeft, 100);
        EXPECT_GT(secondLineRight, 400);  // the last two words, whole, on the new line
        EXPECT_EQ(outside, 0);
    }
    text->fontSize = 100;

    auto* tr = Module().text();
    ASSERT_NE(tr, nullptr);
    engine::TextStyle st;
    st.pixelSize = 40;
    // The text is the same in both calls and only the width limit changes, from one that fits all
    // six words to one that forces a break.
    auto one = tr->Measure("word word word word word word", 2000, 500, st);
    auto wrapped = tr->Measure("word word word word word word", 300, 500, st);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 300);
    st.autoSize = true;
    // With autoSize the style's size is an upper limit: the text shrinks from 40 until it fits the
    // 60 px height.
    auto shrunk = tr->Measure("word word word word word word", 300, 60, st);
    EXPECT_LT(shrunk.pixelSize, 40);
    EXPECT_LE(shrunk.height, 60);
    // Explicit line breaks count even when the width has plenty of room.
    EXPECT_EQ(tr->Measure("a\nb\nc", 500, 500, engine::TextStyle{}).lines, 3);
}

// A font size not drawn for a while is closed; text that needs it again opens it again and looks
// as it does from a size that stayed open.
TEST_F(RenderTest, IdleFontSizesCloseAndOpenAgainTheSame) {
    const std::string scene = R"({"objects":[)" + CameraJson() + R"(,{"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
        {"name":"T","rect":{"size":[900,300]},"components":[{"type":"Text","fontSize":90,"color":"#FFE0A0"}]}]}]})";
    // Changes the same component in place and draws it, so consecutive calls exercise the
    // renderer's kept layouts and fonts.
    auto show = [&](const char* text, float size) {
        auto* t = Get<engine::Text>("Canvas/T");
        t->fontSize = size;
        t->text(text);
        return Frame(640, 360);
    };
    LoadScene(scene);
    (void)show("Шоколад 41", 90);
    // The reference picture: the second text follows at once, so its font has had no time to go
    // idle.
    const Bitmap stayedOpen = show("Шоколад 42", 90);

    RestartEngine();
    LoadScene(scene);
    (void)show("Шоколад 41", 90);
    engine::TextRenderer& tr = *Module().text();
    // Counted before the other size is drawn, so it holds only what the 90 size needed.
    const std::size_t open = tr.fontCount();
    (void)show("Шоколад 41", 40);  // drawn at another size meanwhile
    // Runs 61 frames past the idle limit. The text stays on screen all the while, but drawing a
    // kept layout does not count as using its font.
    StepFrames(static_cast<int>(engine::TextRenderer::kKeepFontFrames) + 61);
    EXPECT_GE(open, 2u);                // regular and bold at 90 px
    EXPECT_EQ(tr.fontCount(), 0u);      // the kept layouts needed no font since
    const Bitmap reopened = show("Шоколад 42", 90);  // a new layout and a new letter at 90 px
    // Two empty frames would also be equal, so the text has to be there before the comparison
    // means anything.
    EXPECT_GT(CountNot(reopened, kBlack, 0, 0, 640, 360), 500);
    // Compared byte for byte without tolerance: a font opened again must give exactly the same
    // letters.
    EXPECT_TRUE(reopened.pixels == stayedOpen.pixels);
}

// Tests the parser alone, without drawing. Here it yields one run per character, each carrying the
// bold and colour state in force at that point.
TEST_F(RenderTest, RichTextParsing) {
    using Run = engine::TextRenderer::Run;
    auto text = [](const std::vector<Run>& runs) {
        std::string s;
        // Characters outside ASCII become '#', so that results compare as plain strings.
        for (auto& r : runs) s += r.cp < 0x80 ? static_cast<char>(r.cp) : '#';
        return s;
    };
    // The second argument turns tags on and the third makes the text bold from the start. Closing
    // the inner colour must bring back the outer one, so 'e' is red again after the green 'd'.
    auto runs = engine::TextRenderer::Parse("a<b>b</b><color=#FF000080>c<color=#00FF00>d</color>e</color>f", true, false);
    ASSERT_EQ(text(runs), "abcdef");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[2].bold);
    EXPECT_TRUE(runs[2].tinted);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[2].color.a, 128 / 255.0, 1e-3);
    EXPECT_NEAR(runs[3].color.g, 1, 1e-3);
    EXPECT_NEAR(runs[4].color.r, 1, 1e-3);
    EXPECT_FALSE(runs[5].tinted);
    struct Case {
        std::string in;
        bool rich;
        std::string out;
    };
    // Only well formed known tags are taken out. An unknown tag, a colour name or a five digit
    // colour stays as visible text, whereas a closing tag with nothing to close disappears. With
    // rich text off, every tag is kept as written.
    for (const Case& c : {Case{"<i>x</i>", true, "<i>x</i>"}, Case{"<color=red>x", true, "<color=red>x"}, Case{"a < b", true, "a < b"},
                          Case{"<b>x</b>", false, "<b>x</b>"}, Case{"x</color></b>", true, "x"}, Case{"<color=#12345>", true, "<color=#12345>"}})
        EXPECT_EQ(text(engine::TextRenderer::Parse(c.in, c.rich, false)), c.out) << c.in;
    EXPECT_EQ(engine::TextRenderer::Parse("x", true, true)[0].bold, true);
    // The literal is split because a hex escape would swallow the following 'a' as another digit.
    // A stray byte becomes one U+FFFD, and a sequence cut short gives one for each of its two
    // bytes.
    EXPECT_EQ(engine::TextRenderer::DecodeUtf8("В\xff" "a\xe2\x82"), std::u32string({0x412, 0xFFFD, U'a', 0xFFFD, 0xFFFD}));
}

// The world sprite and the canvas image share one Sprite object, so a single change to it can be
// watched through both ways of drawing.
TEST_F(RenderTest, TexturesFollowSpriteVersion) {
    // The canvas draws through cached textures; world sprites on a software surface read pixels
    // directly. With direct drawing on, canvas pictures are read on the CPU as well (and kept at
    // their screen size while they hold still): there a version bump is what must show the change.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "pictures drawn on the CPU" : "pictures through textures");
        LoadScene(R"({"objects":[)" + CameraJson() + R"(,{"name":"S","transform":{"position":[-3,0,0]},"components":[{"type":"SpriteRenderer","sprite":"red"}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Pic","rect":{"anchor":[1,0],"pivot":[1,0],"size":[300,300]},"components":[{"type":"Image","sprite":"red"}]}]}]})");
        std::string error;
        engine::Sprite* sprite = engine->assets().GetSprite("red", error);
        ASSERT_NE(sprite, nullptr) << error;
        // The engine is not restarted between the two passes, and the first ends with a small
        // green image in this sprite. Both passes therefore begin by setting a red 100x100 image
        // and raising the version.
        sprite->image = Solid(100, 100, {255, 0, 0, 255});
        sprite->version++;
        Module().SetDirectSurfaceDrawing(direct);
        // World x -3 is 216 px left of the centre, at column 424. The 300 unit picture is 200 px
        // on screen in the lower right corner, so 100 px in from both edges is its middle.
        const int worldX = 640 - 3 * 72, uiX = 1280 - 100, uiY = 720 - 100;
        Bitmap f = Frame();
        EXPECT_TRUE(Near(Px(f, uiX, uiY), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(Px(f, worldX, 360), {255, 0, 0, 255}));
        *sprite->image = *Solid(sprite->width(), sprite->height(), {0, 0, 255, 255});
        f = Frame();
        // The pixels were changed in place with no version bump. The direct path reads them afresh
        // for the world sprite, while the cached texture of the picture still holds the old red.
        if (direct) {
            EXPECT_TRUE(Near(Px(f, worldX, 360), {0, 0, 255, 255}));
        } else {
            EXPECT_TRUE(Near(Px(f, uiX, uiY), {255, 0, 0, 255}));  // the texture is refreshed when the version changes
        }
        sprite->version++;
        EXPECT_TRUE(Near(Px(Frame(), uiX, uiY), {0, 0, 255, 255}));
        // A replaced image of another size is picked up too.
        sprite->image = Solid(10, 10, {0, 255, 0, 255});
        // The version is not raised here: a new image of another size has to be noticed by itself.
        EXPECT_TRUE(Near(Px(Frame(), uiX, uiY), {0, 255, 0, 255}));
        Get<engine::SpriteRenderer>("S")->color = {1, 1, 1, 0.5f};
        // The green square is now 0.1 units, about 7 px, and still covers the probe. Half alpha
        // over black leaves 128.
        EXPECT_TRUE(Near(Px(Frame(), worldX, 360), {0, 128, 0, 255}, 3));
    }
}

// Screenshots work with or without an attached surface: without one the screen's size is used, and
// with one the size of that surface.
TEST_F(RenderTest, ScreenshotWritesTheFrame) {
    LoadScene(R"({"objects":[{"name":"Cam","components":[{"type":"Camera","backgroundColor":"#336699"}]}]})");
    auto path = data->path() / "shot.png";
    std::string err;
    // No target yet: a frame is drawn on a surface of the screen's size.
    ASSERT_TRUE(engine::Screenshot(path.string(), err)) << err;
    auto png = engine::LoadPng(path.string(), err);
    ASSERT_TRUE(png) << err;
    EXPECT_EQ(png->width, engine::Screen::width());
    EXPECT_EQ(png->height, engine::Screen::height());
    EXPECT_TRUE(Near(Px(*png, 10, 10), {0x33, 0x66, 0x99, 255}));
    // Attaches a 640x360 surface, so the next screenshot must take its size from there and replace
    // the earlier file.
    Frame(640, 360);
    ASSERT_TRUE(engine::Screenshot(path.string(), err)) << err;
    png = engine::LoadPng(path.string(), err);
    ASSERT_TRUE(png) << err;
    EXPECT_EQ(png->width, 640);
    // Missing directories are not created: the call fails and explains itself in err.
    EXPECT_FALSE(engine::Screenshot((data->path() / "no" / "such" / "dir" / "x.png").string(), err));
    EXPECT_NE(err.find("screenshot"), std::string::npos);
}

// Writes good and faulty sprite files first and restarts the engine afterwards, so that it starts
// with all of them in place.
TEST_F(RenderTest, SpriteLoaderReadsPngRecipeAndSidecar) {
    auto dir = contentDir / "sprites";
    std::string saveError;
    ASSERT_TRUE(engine::SavePng(*Solid(40, 20, {1, 2, 3, 255}), (dir / "plain.png").string(), saveError)) << saveError;
    std::filesystem::create_directories(dir / "sub");
    ASSERT_TRUE(engine::SavePng(*Solid(40, 20, {1, 2, 3, 255}), (dir / "sub" / "tuned.png").string(), saveError)) << saveError;
    // The sidecar lies beside its picture and shares its name up to the extension: tuned.png goes
    // with tuned.meta.json.
    WriteFile(dir / "sub" / "tuned.meta.json", R"({"pixelsPerUnit": 20, "pivot": [0.25, 0]})");
    WriteFile(dir / "shape.json", R"({"size":[30,10],"pixelsPerUnit":10,"pivot":[0.5,0],"shapes":[{"shape":"rect","x":0,"y":0,"w":30,"h":10}]})");
    // The signature is that of a real PNG, so the file looks right at the start and fails only in
    // what follows.
    WriteFile(dir / "broken.png", "\x89PNG\r\n\x1a\nnot really");
    ASSERT_TRUE(engine::SavePng(*Solid(4, 4, {1, 2, 3, 255}), (dir / "badmeta.png").string(), saveError)) << saveError;
    WriteFile(dir / "badmeta.meta.json", R"({"pixelsPerUnit": -3})");
    ASSERT_TRUE(engine::SavePng(*Solid(4, 4, {1, 2, 3, 255}), (dir / "oddmeta.png").string(), saveError)) << saveError;
    // An unknown key must be reported as an error and not skipped, or a misspelt setting would go
    // unnoticed.
    WriteFile(dir / "oddmeta.meta.json", R"({"ppu": 3})");
    WriteFile(dir / "badrecipe.json", R"({"size":[10]})");
    WriteFile(dir / "notjson.json", R"({"size":)");
    RestartEngine();
    auto& assets = engine->assets();
    std::string err;

    auto* plain = assets.GetSprite("plain", err);
    ASSERT_NE(plain, nullptr) << err;
    EXPECT_EQ(plain->width(), 40);
    // With no sidecar a picture gets 100 pixels per unit and a centred pivot.
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit, 100);
    EXPECT_EQ(plain->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(plain->image->at(3, 3)[2], 3);

    auto* tuned = assets.GetSprite("sub/tuned", err);
    ASSERT_NE(tuned, nullptr) << err;
    EXPECT_FLOAT_EQ(tuned->pixelsPerUnit, 20);
    // A sidecar's pivot is taken over unchanged, unlike the recipe's below, whose y is turned
    // over.
    EXPECT_EQ(tuned->pivot, (engine::Vec2{0.25f, 0}));

    auto* shape = assets.GetSprite("shape", err);
    ASSERT_NE(shape, nullptr) << err;
    EXPECT_EQ(shape->width(), 30);
    EXPECT_FLOAT_EQ(shape->pixelsPerUnit, 10);
    EXPECT_NEAR(shape->pivot.y, 1, 1e-6);  // the recipe's pivot row 0 is the top edge
    // The recipe names no fill, and the shape still comes out opaque.
    EXPECT_EQ(shape->image->at(15, 5)[3], 255);

    struct Bad {
        const char* id;
        const char* message;
    };
    // Each failure must return null with a message that names both the cause and the sprite, so a
    // content mistake can be traced to its file.
    for (const Bad& b : {Bad{"broken", "broken"}, Bad{"badmeta", "pixelsPerUnit"}, Bad{"oddmeta", "unknown key 'ppu'"},
                         Bad{"badrecipe", "size"}, Bad{"notjson", "not valid JSON"}, Bad{"missing", "not found"}}) {
        // Cleared so that the message of the previous case cannot satisfy this one.
        err.clear();
        EXPECT_EQ(assets.GetSprite(b.id, err), nullptr) << b.id;
        EXPECT_NE(err.find(b.message), std::string::npos) << b.id << ": " << err;
        EXPECT_NE(err.find(b.id), std::string::npos) << err;
    }
}

// Frames go on stepping while drawing is off, and only the count of drawn frames stands still.
TEST_F(RenderTest, DrawingCanBeSwitchedOff) {
    LoadScene(R"({"objects":[)" + CameraJson() + "]}");
    auto& m = Module();
    std::string error;
    ASSERT_TRUE(m.AttachSoftware(320, 200, error)) << error;
    StepFrames(3);
    EXPECT_EQ(m.framesDrawn(), 3u);
    m.SetDrawing(false);
    StepFrames(3);
    EXPECT_EQ(m.framesDrawn(), 3u);
    m.Detach();
    m.SetDrawing(true);
    StepFrames(1);
    // After Detach the count is back at 0, and a step without a surface draws nothing even with
    // drawing switched on.
    EXPECT_EQ(m.framesDrawn(), 0u);
    // A zero width is refused, and the failed call leaves the module detached.
    EXPECT_FALSE(m.AttachSoftware(0, 100, error));
    EXPECT_FALSE(m.attached());
}

}  // namespace
