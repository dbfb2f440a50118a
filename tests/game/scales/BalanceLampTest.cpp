#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Bitmap;

// Pixels of the lit lamp's colours inside a disc of the frame.
struct Lit {
    int green = 0;
    int amber = 0;
};

Lit Count(const Bitmap& img, float cx, float cy, float radius) {
    Lit lit;
    for (int y = std::max(0, int(cy - radius)); y < std::min(img.height, int(cy + radius) + 1); ++y)
        for (int x = std::max(0, int(cx - radius)); x < std::min(img.width, int(cx + radius) + 1); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            const std::uint8_t* p = img.at(x, y);
            const int r = p[0], g = p[1], b = p[2];
            if (g > 170 && r < 130 && b < 160) ++lit.green;
            if (r > 200 && g > 120 && g < 200 && b < 90) ++lit.amber;
        }
    return lit;
}

// The real day scene at 1280x720 with the balance lamp bought, drawn on a software surface.
class BalanceLampTest : public cwtest::SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void OpenDay(int model) {
        engine::Screen::SetSize(1280, 720);
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        SaveStore::SetInt("Candy0", 1);
        SaveStore::SetInt("BalanceIndicator", 1);
        SaveStore::SetInt("SelectedScales", model);
        LoadContentScene("Day");
        std::string error;
        ASSERT_TRUE(engine->GetModule<engine::RenderModule>()->AttachSoftware(1280, 720, error)) << error;
        StepSeconds(1.5);  // past the fade-in
        input = std::make_unique<cwtest::InputDriver>(*engine);
    }
    Scales& TheScales() const { return *Get<DayLogic>("Day")->CurrentScales(); }
    engine::GameObject* Lamp() const { return Find(TheScales().gameObject().path() + "/Lamp"); }
    engine::Vec2 Screen(engine::Vec2 world) const { return engine::Camera::main()->WorldToScreenPoint(world); }

    // The lit pixels over the lamp's two bulbs (amber "close" on the left, green "level" on the
    // right) in the frame drawn next.
    struct Bulbs {
        Lit close, level;
    };
    Bulbs OnLamp() {
        auto* render = engine->GetModule<engine::RenderModule>();
        StepFrames(1);
        Bitmap img;
        EXPECT_TRUE(render->ReadFrame(img));
        const engine::GameObject* lamp = Lamp();
        const engine::Sprite* s = lamp->GetComponent<engine::SpriteRenderer>()->sprite;
        const engine::Vec2 c = lamp->transform().position().xy();
        const engine::Vec2 half = s->worldSize() * 0.5f;
        const engine::Vec2 a = Screen({c.x - half.x, c.y + half.y});
        const engine::Vec2 b = Screen({c.x + half.x, c.y - half.y});
        box = {b.x - a.x, b.y - a.y};
        const float mid = (a.y + b.y) / 2, r = box.x * 0.17f;
        return {Count(img, a.x + box.x * 0.255f, mid, r), Count(img, a.x + box.x * 0.745f, mid, r)};
    }
    void Drop(int grams, const Pot& pot) {
        engine::GameObject* w = Find("Shop/Scales/Weights/W" + std::to_string(grams));
        ASSERT_NE(w, nullptr) << grams;
        const engine::Vec3 p = pot.transform().position();
        input->Drag(Screen(w->transform().position().xy()), Screen({p.x, p.y + 1.3f}), 8);
        StepSeconds(1.2);
    }

    std::unique_ptr<cwtest::InputDriver> input;
    engine::Vec2 box;
};

// On every scales model the lamp is a big, unhidden signal at 1280x720: green for level pans,
// amber within the accuracy, neither for a clear difference. Every pixel counted must show in
// the drawn frame, so a lamp behind the pans, the streak plate or a canvas fails as well.
TEST_P(BalanceLampTest, ReadableOnEveryModel) {
    OpenDay(GetParam());
    ASSERT_EQ(TheScales().gameObject().name, "Model" + std::to_string(GetParam()));
    ASSERT_TRUE(Lamp()->activeInHierarchy());
    constexpr int kBulb = 1200;  // a lit disc of 40 px across or more

    Bulbs level = OnLamp();
    EXPECT_GE(box.x, 120) << "lamp width on screen";
    EXPECT_GE(box.y, 55) << "lamp height on screen";
    EXPECT_GE(level.level.green, kBulb);
    EXPECT_LT(level.close.amber, 50);

    Drop(500, *TheScales().LeftPot);
    ASSERT_FLOAT_EQ(TheScales().LeftPot->Weight, 0.5f);
    Bulbs apart = OnLamp();
    EXPECT_LT(apart.level.green, 50);
    EXPECT_LT(apart.close.amber, 50);

    Drop(250, *TheScales().RightPot);
    Drop(200, *TheScales().RightPot);  // 50 g short: within every model's accuracy
    ASSERT_NEAR(TheScales().RightPot->Weight, 0.45f, 1e-4f);
    Bulbs close = OnLamp();
    EXPECT_GE(close.close.amber, kBulb);
    EXPECT_LT(close.level.green, 50);

    Drop(50, *TheScales().RightPot);
    Bulbs exact = OnLamp();
    EXPECT_GE(exact.level.green, kBulb);
    EXPECT_LT(exact.close.amber, 50);
}

INSTANTIATE_TEST_SUITE_P(Models, BalanceLampTest, ::testing::Range(0, 8));

}  // namespace
