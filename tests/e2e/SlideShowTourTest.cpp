#include <gtest/gtest.h>

#include "app/tools/SlideShowTour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Capture.h"
#include "engine/render/Png.h"
#include "tests/support/SceneFixture.h"

namespace {

// The tour's slide-show pictures: one per show, each of its own scene, with the slide's bright
// caption panel fully drawn (a black frame or a slide still fading in has none).
TEST(SlideShowTour, EachShowIsPicturedWithItsSlideFullyShown) {
    cwtest::TempDir dir;
    engine::Screen::SetSize(1280, 720);
    engine::EngineOptions o;
    o.contentDir = std::filesystem::path(CW_SOURCE_DIR) / "content";
    o.dataDir = dir.path() / "data";
    o.analytics = false;
    engine::Engine e(o);
    auto load = [&](const std::string& scene) { return e.LoadNow(scene, nullptr); };
    auto tick = [&] { e.Tick(1.0 / 60); };
    std::vector<std::pair<std::string, std::string>> shots;  // picture, scene
    std::vector<double> bright;
    auto shot = [&](const std::string& name) {
        shots.emplace_back(name, e.scene().name());
        const std::string path = (dir.path() / name).string();
        std::string why;
        ASSERT_TRUE(engine::Screenshot(path, why)) << why;
        auto png = engine::LoadPng(path, why);
        ASSERT_TRUE(png) << why;
        // The caption panel across the bottom of the screen.
        int lit = 0, all = 0;
        for (int y = png->height * 84 / 100; y < png->height * 95 / 100; ++y)
            for (int x = png->width * 10 / 100; x < png->width * 75 / 100; ++x, ++all) {
                const uint8_t* p = png->at(x, y);
                if (p[0] + p[1] + p[2] > 660) ++lit;
            }
        bright.push_back(static_cast<double>(lit) / all);
    };
    // The measure itself: on the first frame the slide has not faded in.
    ASSERT_TRUE(load("ToCookietron"));
    tick();
    shot("first_frame.png");
    ASSERT_EQ(bright.size(), 1u);
    EXPECT_LT(bright[0], 0.1);
    shots.clear();
    bright.clear();

    std::string why;
    EXPECT_TRUE(cwtools::TourSlideShows(e, load, tick, shot, why)) << why;
    EXPECT_EQ(why, "");
    const std::vector<std::pair<std::string, std::string>> expected = {{"to_cookietron.png", "ToCookietron"},
                                                                       {"chapter2to3.png", "SecondChapterToThird"},
                                                                       {"kitchen_slideshow.png", "KitchenSlideShow"},
                                                                       {"to_chamber.png", "ToChamberOfSecrets"},
                                                                       {"chapter3to4.png", "ThirdChapterToFourth"}};
    EXPECT_EQ(shots, expected);
    for (std::size_t i = 0; i < bright.size(); ++i) EXPECT_GT(bright[i], 0.5) << shots[i].first;
}

}  // namespace
