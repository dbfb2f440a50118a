// The upgrades screen's first visit at 1280x720 in both languages: the guide's hint, its button,
// the preview of the shop and the top bar lie clear of each other; after the guide the button
// is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

// The comparisons are strict, so boxes that merely share an edge count as apart: one ending at x
// 100 and one starting at x 100 do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A rectangle grown about its centre (the shining button swells to 108 %).
engine::Rect Grown(engine::Rect r, float k) {
    // The corner moves back by half of the growth, which keeps the centre in place: at k 1.08 a
    // box 200 wide gains 16 and its left edge shifts by 8.
    return {r.x - r.w * (k - 1) / 2, r.y - r.h * (k - 1) / 2, r.w * k, r.h * k};
}

// For failure messages only. The int casts drop fractions, so a very small overlap can print as
// two boxes that just touch.
std::string Str(const engine::Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + "]";
}

// The int parameter is the value stored under "Language": 1 expects the Russian hint, 0 the
// English one.
class ShopGuideLayoutTest : public cwtest::SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void Open() {
        engine::Screen::SetSize(1280, 720);
        SaveStore::SetInt("Language", GetParam());
        LoadContentScene("UpgradesScreen");
        StepSeconds(0.6);
    }
    // A missing object is reported with its path but does not end the test, since the function
    // returns a value and so cannot use ASSERT. The empty rectangle lets the remaining boxes still
    // be measured.
    engine::Rect Ui(const std::string& path) const {
        engine::GameObject* o = Find(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path;
        return o ? o->rectTransform()->WorldRect() : engine::Rect{};
    }
    // The preview's wall on the canvas: the sprite's world box through the camera.
    engine::Rect Preview() const {
        engine::GameObject* bg = Find("Preview/BG");
        const engine::Sprite* s = bg->GetComponent<engine::SpriteRenderer>()->sprite;
        const engine::Vec3 scale = bg->transform().lossyScale();
        // Half the scaled size on each axis: a sprite 4 units wide at scale 1.5 reaches 3 units to
        // either side. The box is right only for an unrotated wall whose position is its centre.
        const engine::Vec2 half{s->worldSize().x * scale.x / 2, s->worldSize().y * scale.y / 2};
        const engine::Vec2 c = bg->transform().position().xy();
        const engine::Vec2 a = engine::CanvasMapping::WorldToCanvas({c.x - half.x, c.y - half.y});
        const engine::Vec2 b = engine::CanvasMapping::WorldToCanvas({c.x + half.x, c.y + half.y});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    void ExpectApart(const std::vector<std::pair<std::string, engine::Rect>>& boxes) const {
        // Starting j after i compares each pair once and no box with itself, so five boxes make
        // ten checks.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second))
                    << boxes[i].first << " " << Str(boxes[i].second) << " over " << boxes[j].first << " " << Str(boxes[j].second);
    }
};

TEST_P(ShopGuideLayoutTest, GuideHintButtonAndPreviewDoNotOverlap) {
    Open();
    ASSERT_TRUE(Find("Canvas/GuideScreen")->activeInHierarchy());
    const std::string hint = Find("Canvas/GuideScreen/Hint")->GetComponent<engine::Text>()->text();
    EXPECT_EQ(hint, GetParam() == 1 ? "Здесь тратят выручку. Откройте витрину!" : "Spend your takings here. Open the shelves!");
    const engine::Rect preview = Preview();
    // A collapsed preview would clear its neighbours without proving anything, so its width is
    // checked first.
    ASSERT_GT(preview.w, 500);
    ExpectApart({{"hint", Ui("Canvas/GuideScreen/Hint")},
                 {"button", Grown(Ui("Canvas/SwitchMode"), 1.08f)},
                 {"preview", preview},
                 {"back", Ui("Canvas/BackButton")},
                 {"money", Ui("Canvas/MoneyBox")}});
    // Everything on the screen.
    for (const char* path : {"Canvas/GuideScreen/Hint", "Canvas/SwitchMode"}) {
        const engine::Rect r = Ui(path);
        // Canvas y grows upwards and screen y downwards, so the top edge, hi.y, is held against 0
        // and the bottom edge, lo.y, against 720.
        const engine::Vec2 lo = engine::CanvasMapping::CanvasToScreen({r.x, r.y});
        const engine::Vec2 hi = engine::CanvasMapping::CanvasToScreen({r.x + r.w, r.y + r.h});
        EXPECT_GE(lo.x, 0) << path;
        EXPECT_LE(hi.x, 1280) << path;
        EXPECT_GE(hi.y, 0) << path;
        EXPECT_LE(lo.y, 720) << path;
    }

    ClickOn("Canvas/SwitchMode");
    StepSeconds(0.8);
    ASSERT_FALSE(Find("Canvas/GuideScreen")->activeInHierarchy());
    // Its work done, the button goes and leaves the cards and the preview uncovered.
    EXPECT_FALSE(Find("Canvas/SwitchMode")->activeInHierarchy());
    // The second load uses the same save store, so the finished guide must be remembered there for
    // the button to stay hidden.
    LoadContentScene("UpgradesScreen");
    StepFrames(3);
    EXPECT_FALSE(Find("Canvas/SwitchMode")->activeInHierarchy());
    EXPECT_TRUE(Find("Canvas/ShopMode")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopGuideLayoutTest, ::testing::Values(0, 1));

}  // namespace
