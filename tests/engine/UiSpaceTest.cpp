// Interface elements that rotate, mirror, clip and sit among world sprites: drawn on the software
// surface, pressed through the input path, placed in the world, and the window renderer's
// texture path agreeing with the software one.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

class UiSpaceTest_Probe : public cw::Component {
public:
    int downs = 0;
    void OnMouseDown() override { ++downs; }
    static void Bind(cw::ClassBinder<UiSpaceTest_Probe>&) {}
};
ENGINE_REGISTER_COMPONENT(UiSpaceTest_Probe);

struct Rgb {
    int r, g, b;
};

Rgb Px(const cw::Bitmap& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 6) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
                                         << want.g << "," << want.b << ")";
}

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBrown{128, 64, 0};

// The box of pixels that are not the black background.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int w() const { return x1 < 0 ? 0 : x1 - x0 + 1; }
    int h() const { return y1 < 0 ? 0 : y1 - y0 + 1; }
};
Box Ink(const cw::Bitmap& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] + p[1] + p[2] < 60) continue;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    return b;
}

class UiSpace : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        contentDir = content->path();
        auto sprite = [&](const std::string& name, const std::string& shapes) {
            cwtest::WriteFile(contentDir / "sprites" / (name + ".json"), R"({"size":[100,100],"shapes":[)" + shapes + "]}");
        };
        sprite("red", R"({"shape":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#FF0000"})");
        sprite("white", R"({"shape":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#FFFFFF"})");
        // Left half red, right half green: shows which way a picture is mirrored.
        sprite("half", R"({"shape":"rect","x":0,"y":0,"w":50,"h":100,"fill":"#FF0000"},{"shape":"rect","x":50,"y":0,"w":50,"h":100,"fill":"#00FF00"})");
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        content.reset();
    }

    cw::Bitmap Frame(int w = 1280, int h = 720) {
        auto* m = engine->GetModule<cw::RenderModule>();
        std::string err;
        if (!m->attached() || m->width() != w || m->height() != h) {
            EXPECT_TRUE(m->AttachSoftware(w, h, err)) << err;
        }
        StepFrames(1);
        cw::Bitmap img;
        EXPECT_TRUE(m->ReadFrame(img));
        return img;
    }

    // A press and a release at the point; whether the button clicked.
    bool Clicks(const std::string& button, cw::Vec2 p) {
        int clicks = 0;
        auto* b = Get<cw::Button>(button);
        EXPECT_NE(b, nullptr);
        if (!b) return false;
        b->onClick.AddListener([&] { ++clicks; });
        cwtest::InputDriver(*engine).Click(p);
        b->onClick.RemoveAllListeners();
        return clicks == 1;
    }

    static std::string Camera(float size = 5) {
        return R"({"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":)" +
               std::to_string(size) + R"(,"backgroundColor":"#000000"}]})";
    }

    std::unique_ptr<cwtest::TempDir> content;
};

// 1280x720: canvas (x, y) is screen (x * 2/3, 720 - y * 2/3); the canvas centre is (640, 360).

TEST_F(UiSpace, MirroredRotatedButtonIsHitExactlyWhereItIsDrawn) {
    // Pivot at its left edge, turned 90 degrees and mirrored: its local +x points down the
    // canvas, so it hangs 200 px below the centre, 40 px wide, red half next to the pivot.
    LoadScene(R"({"objects":[)" + Camera() + R"(,
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Btn","rect":{"pivot":[0,0.5],"size":[300,60],"rotation":90,"scale":[-1,1]},
           "components":[{"type":"Image","sprite":"half"},{"type":"Button"}]}]}]})");
    cw::Bitmap img = Frame();
    struct Case {
        cw::Vec2 p;
        Rgb colour;
        bool hit;
    };
    const Case cases[] = {
        {{640, 400}, kRed, true},     // near the pivot: the picture's left half
        {{640, 530}, kGreen, true},   // far from it
        {{628, 470}, kGreen, true},   // inside, off the axis
        {{640, 320}, kBlack, false},  // above: where it would hang unmirrored
        {{700, 362}, kBlack, false},  // right: where it would lie unrotated
        {{580, 362}, kBlack, false},  // left: mirrored but unrotated
        {{670, 420}, kBlack, false},  // just past its side
        {{640, 580}, kBlack, false},  // past its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        EXPECT_TRUE(Near(Px(img, static_cast<int>(c.p.x), static_cast<int>(c.p.y)), c.colour));
        EXPECT_EQ(Clicks("Canvas/Btn", c.p), c.hit);
    }
    // Its bounding box on the canvas stays of positive size.
    cw::Rect box = Find("Canvas/Btn")->rectTransform()->WorldRect();
    EXPECT_NEAR(box.w, 60, 1e-3);
    EXPECT_NEAR(box.h, 300, 1e-3);
}

TEST_F(UiSpace, ClippedOutPartOfAButtonIsNeitherDrawnNorPressable) {
    // A 300x300 clipping box at the centre (screen x 540..740); the button's right half sticks out.
    const std::string clipKinds[] = {R"({"type":"ClipRect"})", R"({"type":"ScrollRect","content":"Canvas/Box/Btn","movementType":"Unrestricted"})"};
    for (const std::string& kind : clipKinds) {
        SCOPED_TRACE(kind);
        RestartEngine();
        LoadScene(R"({"objects":[)" + Camera() + R"(,
            {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
              {"name":"Box","rect":{"size":[300,300]},"components":[)" + kind + R"(],"children":[
                {"name":"Btn","rect":{"anchoredPosition":[150,0],"size":[200,100]},
                 "components":[{"type":"Image","sprite":"red"},{"type":"Button"}]}]}]}]})");
        cw::Bitmap img = Frame();
        EXPECT_TRUE(Near(Px(img, 700, 360), kRed));
        EXPECT_TRUE(Near(Px(img, 760, 360), kBlack));
        EXPECT_TRUE(Near(Px(img, 738, 360), kRed));
        EXPECT_TRUE(Near(Px(img, 742, 360), kBlack));
        EXPECT_TRUE(Clicks("Canvas/Box/Btn", {700, 360}));
        EXPECT_FALSE(Clicks("Canvas/Box/Btn", {760, 360}));
        EXPECT_FALSE(Clicks("Canvas/Box/Btn", {742, 360}));
        // Clipping off: the whole button shows and takes presses.
        Find("Canvas/Box")->components()[0]->enabled(false);
        img = Frame();
        EXPECT_TRUE(Near(Px(img, 760, 360), kRed));
        EXPECT_TRUE(Clicks("Canvas/Box/Btn", {760, 360}));
    }
}

TEST_F(UiSpace, NestedClipsIntersectAndTheOuterClipComesBack) {
    LoadScene(R"({"objects":[)" + Camera() + R"(,
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Outer","rect":{"size":[600,300]},"components":[{"type":"ClipRect"}],"children":[
            {"name":"Inner","rect":{"anchoredPosition":[-150,0],"size":[300,600]},"components":[{"type":"ClipRect"}],"children":[
              {"name":"A","rect":{"size":[900,900]},"components":[{"type":"Image","sprite":"red"}]}]},
            {"name":"B","rect":{"anchoredPosition":[200,0],"size":[900,100]},"components":[{"type":"Image","sprite":"white"}]}]}]}]})");
    cw::Bitmap img = Frame();
    // Outer: screen x 440..840, y 260..460. Inner: x 440..640, y 160..560.
    EXPECT_TRUE(Near(Px(img, 540, 300), kRed));
    EXPECT_TRUE(Near(Px(img, 540, 240), kBlack));   // inside Inner, outside Outer
    EXPECT_TRUE(Near(Px(img, 660, 300), kBlack));   // inside Outer, outside Inner
    EXPECT_TRUE(Near(Px(img, 800, 360), kWhite));   // B under Outer only
    EXPECT_TRUE(Near(Px(img, 860, 360), kBlack));
}

TEST_F(UiSpace, GlazeSpriteLiesOverDoughImageAndTakesThePressFirst) {
    // A table sprite (order -1) under an in-world canvas (order 0) with the dough, the glaze
    // sprite (order 1) over both. 72 px a world unit.
    LoadScene(R"({"objects":[)" + Camera() + R"(,
        {"name":"Table","transform":{"scale":[4,4,1]},"components":[{"type":"SpriteRenderer","sprite":"red","sortingOrder":-1},{"type":"UiSpaceTest_Probe"}]},
        {"name":"Glaze","components":[{"type":"SpriteRenderer","sprite":"white","sortingOrder":1},{"type":"UiSpaceTest_Probe"}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas","placement":"InWorld"}],"children":[
          {"name":"Dough","rect":{"size":[300,300]},"components":[{"type":"Image","color":[0.5,0.25,0,1]},{"type":"Button"}]}]}]})");
    auto* glaze = Find("Glaze");
    auto* table = Find("Table");
    engine->GetModule<cw::InputModule>()->SetWorldPicker([=](cw::Vec2 p) {
        std::vector<cw::GameObject*> under;
        if (std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f) under.push_back(glaze);
        if (std::fabs(p.x) <= 2 && std::fabs(p.y) <= 2) under.push_back(table);
        return cw::PickTopmost(under);
    });
    cw::Bitmap img = Frame();
    EXPECT_TRUE(Near(Px(img, 640, 360), kWhite));        // the glaze over the dough
    EXPECT_TRUE(Near(Px(img, 720, 360), kBrown, 8));     // the dough over the table
    EXPECT_TRUE(Near(Px(img, 770, 360), kRed));          // the table beyond the dough
    EXPECT_FALSE(Clicks("Canvas/Dough", {640, 360}));
    EXPECT_EQ(glaze->GetComponent<UiSpaceTest_Probe>()->downs, 1);
    EXPECT_TRUE(Clicks("Canvas/Dough", {720, 360}));
    EXPECT_EQ(table->GetComponent<UiSpaceTest_Probe>()->downs, 0);
    EXPECT_EQ(glaze->GetComponent<UiSpaceTest_Probe>()->downs, 1);
    // Over the world the same canvas covers the glaze and takes the press.
    Get<cw::Canvas>("Canvas")->placement = cw::CanvasPlacement::OverWorld;
    img = Frame();
    EXPECT_TRUE(Near(Px(img, 640, 360), kBrown, 8));
    EXPECT_TRUE(Clicks("Canvas/Dough", {640, 360}));
}

TEST_F(UiSpace, TextFollowsItsParentsScaleInsteadOfWrapping) {
    struct Case {
        std::string text;
        int width, font;
        float scale;
    };
    // A window's caption while the window scales open, the streak digits in their first frames.
    const Case cases[] = {{"Kilograms", 420, 60, 0.5f}, {"12", 90, 60, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Box full, scaled;
        for (float s : {1.0f, c.scale}) {
            RestartEngine();
            LoadScene(R"({"objects":[)" + Camera() + R"(,
                {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
                  {"name":"Window","rect":{"size":[800,400],"scale":)" + std::to_string(s) + R"(},"children":[
                    {"name":"Label","rect":{"size":[)" + std::to_string(c.width) + R"(,100]},
                     "components":[{"type":"Text","text":")" + c.text + R"(","fontSize":)" + std::to_string(c.font) + R"(,"color":"#FFFFFF"}]}]}]}]})");
            (s == 1.0f ? full : scaled) = Ink(Frame());
        }
        ASSERT_GT(full.w(), 20);
        EXPECT_GT(full.w(), full.h()) << "one line at full size";
        // One line at every scale, shrunk with the window about its centre.
        EXPECT_NEAR(scaled.w(), full.w() * c.scale, 3 + full.w() * 0.06);
        EXPECT_NEAR(scaled.h(), full.h() * c.scale, 3 + full.h() * 0.1);
        EXPECT_NEAR((scaled.x0 + scaled.x1) * 0.5, (full.x0 + full.x1) * 0.5, 4);
    }
}

TEST_F(UiSpace, ElementWorldPositionGoesThroughAnchorsParentsAndTheCamera) {
    // Camera at (1, 2), 72 px a unit on 1280x720.
    LoadScene(R"({"objects":[
        {"name":"Cam","transform":{"position":[1,2,-10]},"components":[{"type":"Camera","orthographicSize":5}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Panel","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[300,200],"size":[600,400],"scale":2},"children":[
            {"name":"Item","rect":{"anchor":[1,1],"anchoredPosition":[-50,-50],"size":[100,100]}},
            {"name":"Boiler","rect":{"anchor":[0,0],"anchoredPosition":[100,50],"size":[100,100]}}]}]}]})");
    Frame();
    auto* item = Find("Canvas/Panel/Item")->rectTransform();
    auto* boiler = Find("Canvas/Panel/Boiler")->rectTransform();
    // The item's pivot on the canvas: (300, 200) + 2 * ((600, 400) + (-50, -50)) = (1400, 900),
    // on the screen (933.33, 120), in the world (1 + 293.33 / 72, 2 + 240 / 72).
    EXPECT_NEAR(item->canvasPivot().x, 1400, 1e-3);
    EXPECT_NEAR(item->canvasPivot().y, 900, 1e-3);
    cw::Vec3 w = item->position();
    EXPECT_NEAR(w.x, 1 + (1400 * 2.0 / 3 - 640) / 72, 1e-3);
    EXPECT_NEAR(w.y, 2 + (360 - (720 - 900 * 2.0 / 3)) / 72, 1e-3);
    EXPECT_NEAR(item->TransformPoint({0, 0}).x, w.x, 1e-3);
    EXPECT_NEAR(item->TransformPoint({0, 0}).y, w.y, 1e-3);
    // Placing it on the boiler's world position moves its anchored position there.
    item->position(boiler->position());
    EXPECT_NEAR(item->position().x, boiler->position().x, 1e-3);
    EXPECT_NEAR(item->position().y, boiler->position().y, 1e-3);
    EXPECT_NEAR(item->canvasPivot().x, boiler->canvasPivot().x, 1e-2);
    // The same under a rotated, mirrored parent.
    Find("Canvas/Panel")->rectTransform()->localRotation(30);
    Find("Canvas/Panel")->rectTransform()->localScale({-1.5f, 1.5f, 1});
    cw::Vec2 pointer{300, 500};
    cw::Vec3 onPlane = cw::CanvasMapping::ScreenToWorldOnPlane(*item, pointer);
    cw::Vec2 camWorld = cw::Camera::main()->ScreenToWorldPoint(pointer);
    EXPECT_NEAR(onPlane.x, camWorld.x, 1e-4);
    EXPECT_NEAR(onPlane.y, camWorld.y, 1e-4);
    item->position(onPlane);
    cw::Vec2 back = cw::CanvasMapping::CanvasToScreen(item->canvasPivot());
    EXPECT_NEAR(back.x, pointer.x, 1e-2);
    EXPECT_NEAR(back.y, pointer.y, 1e-2);
    cw::Vec2 local;
    ASSERT_TRUE(cw::CanvasMapping::ScreenToElementPoint(*item, pointer, local));
    EXPECT_NEAR(local.x, 0, 1e-2);
    EXPECT_NEAR(local.y, 0, 1e-2);
    // The element is pressed where it now is.
    auto* probe = Find("Canvas/Panel/Item");
    probe->AddComponent<cw::Image>();
    probe->AddComponent<cw::Button>();
    EXPECT_TRUE(Clicks("Canvas/Panel/Item", pointer));
}

// The window renderer's texture path (an SDL renderer on a hidden window of the dummy video
// driver) and the software surface draw the same picture of rotation, mirroring, clipping and
// layering.
TEST_F(UiSpace, WindowTexturePathAndSoftwareSurfaceAgree) {
    const char* scene = R"({"objects":[
        {"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":5,"backgroundColor":"#000000"}]},
        {"name":"Back","transform":{"position":[-3,1,0],"rotation":30,"scale":[2,-1.5,1]},"components":[{"type":"SpriteRenderer","sprite":"half","sortingOrder":-1}]},
        {"name":"Glaze","transform":{"position":[0.5,0,0],"scale":[1.5,1.5,1]},"components":[{"type":"SpriteRenderer","sprite":"white","sortingOrder":1}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas","placement":"InWorld"}],"children":[
          {"name":"Dough","rect":{"size":[400,400],"rotation":20,"scale":[-1,1]},"components":[{"type":"Image","sprite":"half"}]},
          {"name":"Box","rect":{"anchoredPosition":[500,-200],"size":[300,200]},"components":[{"type":"ClipRect"}],"children":[
            {"name":"Row","rect":{"anchoredPosition":[100,50],"size":[400,150],"rotation":-15},"components":[{"type":"Image","sprite":"half"}]}]}]},
        {"name":"Top","rect":{"stretch":true},"components":[{"type":"Canvas","sortingOrder":5}],"children":[
          {"name":"Badge","rect":{"anchoredPosition":[-600,250],"size":[200,120],"rotation":45,"scale":[1,-1]},"components":[{"type":"Image","sprite":"half"}]}]}]})";
    LoadScene(scene);
    const int w = 640, h = 360;
    cw::Bitmap soft = Frame(w, h);

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto* m = engine->GetModule<cw::RenderModule>();
    std::string err;
    ASSERT_TRUE(m->AttachWindow(window, err)) << err;
    ASSERT_EQ(m->width(), w);
    StepFrames(1);
    cw::Bitmap win;
    ASSERT_TRUE(m->ReadFrame(win));
    m->Detach();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    ASSERT_EQ(win.width, soft.width);
    ASSERT_EQ(win.height, soft.height);
    // Not a blank picture: each colour shows.
    int red = 0, green = 0, white = 0, off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb a = Px(soft, x, y), b = Px(win, x, y);
            red += Near(a, kRed, 2), green += Near(a, kGreen, 2), white += Near(a, kWhite, 2);
            off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 48;
        }
    EXPECT_GT(red, 5000);
    EXPECT_GT(green, 5000);
    EXPECT_GT(white, 2000);
    // Edges may land a pixel apart.
    EXPECT_LT(off, w * h / 100) << off << " pixels differ";
}

}  // namespace
