// The painted cookie's picture in the data folder is decoded once per version of the file, however
// many scenes show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

const char* kShelf = R"({"objects":[
    {"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
    {"name":"Cookie","components":[{"type":"SpriteRenderer"},{"type":"CookieLoader","MyRenderer":"Cookie"}]}]})";

class CookiePictureTest : public cwtest::SceneFixture {
protected:
    std::filesystem::path Capture() const { return data->path() / "capture.png"; }
    void WritePicture(int w, int h, engine::Color c) {
        engine::Bitmap picture(w, h);
        picture.Fill(c);
        std::string error;
        ASSERT_TRUE(engine::SavePng(picture, Capture().string(), error)) << error;
    }
    engine::Sprite* Shown() { return Get<engine::SpriteRenderer>("Cookie")->sprite; }
};

TEST_F(CookiePictureTest, TwoHundredLoadsOfThePictureKeepOneCopy) {
    WritePicture(640, 360, {1, 0.5f, 0, 1});
    std::string error;
    auto* render = engine->GetModule<engine::RenderModule>();
    ASSERT_TRUE(render->AttachSoftware(320, 180, error)) << error;
    render->SetDirectSurfaceDrawing(false);  // through textures, as in a window
    engine::Sprite* first = nullptr;
    for (int i = 0; i < 200; ++i) {
        LoadScene(kShelf);
        StepFrames(1);
        ASSERT_NE(Shown(), nullptr);
        if (!first) first = Shown();
        ASSERT_EQ(Shown(), first) << "load " << i;
        ASSERT_EQ(engine->assets().fileSpriteCount(), 1u) << "load " << i;
        ASSERT_EQ(engine->assets().fileSpriteBytes(), 640u * 360 * 4) << "load " << i;
        ASSERT_LE(render->textures()->size(), 1u) << "load " << i;
    }
}

TEST_F(CookiePictureTest, EveryShopDaySellsTheSamePaintedCookie) {
    WritePicture(1280, 720, {0.8f, 0.6f, 0.3f, 1});
    SaveStore::SetInt("CandyCookie", 1);
    engine::Sprite* sold = nullptr;
    for (int day = 0; day < 10; ++day) {
        LoadContentScene("Day");
        StepFrames(2);
        auto* logic = Get<DayLogic>("Day");
        ASSERT_NE(logic, nullptr);
        ASSERT_GE(logic->AvailableSprites.size(), 3u);
        engine::Sprite* cookie = logic->AvailableSprites.back();
        ASSERT_NE(cookie, nullptr);
        ASSERT_EQ(cookie->width(), 1280) << "day " << day;
        if (!sold) sold = cookie;
        EXPECT_EQ(cookie, sold) << "day " << day;
        EXPECT_EQ(engine->assets().fileSpriteCount(), 1u) << "day " << day;
        EXPECT_EQ(engine->assets().fileSpriteBytes(), 1280u * 720 * 4) << "day " << day;
    }
}

TEST_F(CookiePictureTest, ANewPictureReplacesTheOldOneAtTheNextScene) {
    WritePicture(640, 360, {1, 0, 0, 1});
    LoadScene(kShelf);
    engine::Sprite* before = Shown();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->image->at(0, 0)[1], 0);

    // A new cookie was bought: the file changes (another size, so even a coarse clock tells).
    WritePicture(320, 180, {0, 1, 0, 1});
    LoadScene(kShelf);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->width(), 320);
    EXPECT_EQ(Shown()->image->at(0, 0)[1], 255);
    // The old picture stays valid while this scene lives (something here may still show it) and
    // goes at the next scene load.
    EXPECT_EQ(engine->assets().fileSpriteCount(), 2u);
    EXPECT_EQ(before->width(), 640);
    LoadScene(kShelf);
    EXPECT_EQ(engine->assets().fileSpriteCount(), 1u);
    EXPECT_EQ(engine->assets().fileSpriteBytes(), 320u * 180 * 4);

    // A damaged file is refused; the picture already loaded stays as it was.
    engine::Sprite* good = Shown();
    cwtest::WriteFile(Capture(), "not a picture");
    LoadScene(kShelf);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(engine->assets().fileSpriteCount(), 1u);
    std::string error;
    EXPECT_EQ(engine->assets().GetFileSprite(Capture(), error), nullptr);
    EXPECT_NE(error.find("capture.png"), std::string::npos) << error;
    EXPECT_EQ(good->width(), 320);
}

}  // namespace
