// Drawing on the CPU straight into the software surface: picture copies blended as SDL blends
// them, per-row visible spans, and the still bottom of the frame reused only while it is exact.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenPicture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/SurfaceCopy.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Bitmap;

// A picture with transparent margins, opaque texels and every partial alpha in between.
std::shared_ptr<Bitmap> Speckled(int w, int h, unsigned seed) {
    auto img = std::make_shared<Bitmap>(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img->at(x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(rng());
            const unsigned pick = rng() % 4;
            const bool margin = x < w / 5 || x >= w - w / 6;
            p[3] = margin ? 0 : pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(rng());
        }
    return img;
}

SDL_Surface* Background(int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 rng(seed);
    auto* p = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * h; ++i) p[i] = static_cast<uint8_t>(rng());
    return s;
}

int DifferentBytes(const SDL_Surface* a, const SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w * 4; ++x)
            n += static_cast<const uint8_t*>(a->pixels)[y * a->pitch + x] != static_cast<const uint8_t*>(b->pixels)[y * b->pitch + x];
    return n;
}

struct CopyCase {
    const char* name;
    SDL_Rect src, dst;
    SDL_Color mod;
    bool clip;
};

TEST(SurfaceCopyTest, BlendedCopiesMatchSdlsSoftwareCopyByte_for_byte) {
    const int W = 160, H = 120;
    auto pic = Speckled(90, 70, 7);
    const engine::OpaqueRows rows = engine::OpaqueRows::Of(*pic);
    const CopyCase cases[] = {
        {"shrunk", {0, 0, 90, 70}, {10, 12, 60, 47}, {255, 255, 255, 255}, false},
        {"grown", {0, 0, 90, 70}, {3, 1, 151, 113}, {255, 255, 255, 255}, false},
        {"part of the picture", {20, 10, 50, 40}, {30, 20, 77, 33}, {255, 255, 255, 255}, false},
        {"tinted", {0, 0, 90, 70}, {5, 5, 120, 80}, {200, 90, 30, 255}, false},
        {"faded", {0, 0, 90, 70}, {5, 5, 120, 80}, {255, 255, 255, 140}, false},
        {"tinted and faded unscaled", {0, 0, 90, 70}, {40, 30, 90, 70}, {10, 250, 128, 77}, false},
        {"touching the far edges", {0, 0, 90, 70}, {W - 100, H - 75, 100, 75}, {255, 255, 255, 255}, false},
        {"the whole surface", {0, 0, 90, 70}, {0, 0, W, H}, {255, 255, 255, 200}, false},
        {"inside a clip", {0, 0, 90, 70}, {20, 20, 70, 50}, {255, 255, 255, 255}, true},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* viaSdl = Background(W, H, 3);
        SDL_Surface* ours = Background(W, H, 3);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(viaSdl);
        ASSERT_NE(r, nullptr);
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pic->width, pic->height);
        SDL_UpdateTexture(tex, nullptr, pic->pixels.data(), pic->width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(tex, c.mod.a);
        const SDL_Rect clip{15, 15, 100, 80};
        if (c.clip) SDL_RenderSetClipRect(r, &clip);
        SDL_RenderCopy(r, tex, &c.src, &c.dst);
        SDL_RenderFlush(r);
        for (const engine::OpaqueRows* spans : {static_cast<const engine::OpaqueRows*>(nullptr), &rows}) {
            SDL_Surface* mine = Background(W, H, 3);
            ASSERT_TRUE(engine::BlendCopyOnSurface(mine, c.clip ? &clip : nullptr, *pic, spans, c.src, c.dst, c.mod));
            EXPECT_EQ(DifferentBytes(viaSdl, mine), 0) << (spans ? "with row spans" : "without row spans");
            SDL_FreeSurface(mine);
        }
        // The copy changed something, so an equal result means something.
        SDL_Surface* untouched = Background(W, H, 3);
        EXPECT_GT(DifferentBytes(viaSdl, untouched), 100);
        SDL_FreeSurface(untouched);
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(viaSdl);
        SDL_FreeSurface(ours);
    }
}

TEST(SurfaceCopyTest, CopiesThatWouldDifferFromSdlAreLeftToIt) {
    auto pic = Speckled(40, 30, 2);
    SDL_Surface* s = Background(100, 80, 1);
    SDL_Surface* before = Background(100, 80, 1);
    const SDL_Color plain{255, 255, 255, 255};
    const SDL_Rect whole{0, 0, 40, 30}, clip{0, 0, 50, 50};
    EXPECT_FALSE(engine::BlendCopyOnSurface(s, nullptr, *pic, nullptr, whole, {5, 5, 40, 30}, plain));     // unscaled, unmodulated
    EXPECT_FALSE(engine::BlendCopyOnSurface(s, nullptr, *pic, nullptr, whole, {-1, 5, 60, 40}, plain));    // off the surface
    EXPECT_FALSE(engine::BlendCopyOnSurface(s, nullptr, *pic, nullptr, whole, {70, 50, 31, 20}, plain));   // past the far edge
    EXPECT_FALSE(engine::BlendCopyOnSurface(s, &clip, *pic, nullptr, whole, {30, 30, 30, 30}, plain));     // across the clip
    EXPECT_FALSE(engine::BlendCopyOnSurface(s, nullptr, *pic, nullptr, {30, 0, 20, 10}, {0, 0, 30, 30}, plain));  // past the picture
    EXPECT_EQ(DifferentBytes(s, before), 0);
    SDL_FreeSurface(s);
    SDL_FreeSurface(before);
}

TEST(SurfaceCopyTest, OpaqueRowsBoundTheVisibleTexels) {
    Bitmap img(6, 3);
    img.at(2, 0)[3] = 9;
    img.at(4, 0)[3] = 255;
    img.at(0, 2)[3] = 1;
    img.at(5, 2)[3] = 1;
    const engine::OpaqueRows r = engine::OpaqueRows::Of(img);
    ASSERT_EQ(r.first.size(), 3u);
    EXPECT_EQ(r.first[0], 2);
    EXPECT_EQ(r.last[0], 5);
    EXPECT_EQ(r.first[1], r.last[1]);  // a wholly transparent row
    EXPECT_EQ(r.first[2], 0);
    EXPECT_EQ(r.last[2], 6);
}

// A picture given row by row keeps each row's runs and pixels, whichever rows are left blank
// (the first, between, the last) and however the kinds alternate.
TEST(SurfaceCopyTest, ScreenPicturesPackEachRowAsGiven) {
    const char* rows[] = {"......", "ab.bb.", "......", "a.....", ".....b", "......"};  // a opaque, b blended
    const int w = 6, h = 6;
    std::size_t marked = 0;
    for (const char* r : rows)
        for (int x = 0; x < w; ++x) marked += r[x] != '.';
    engine::ScreenPicture pic;
    pic.Reset(2, 1, w, h, engine::ScreenBlend::Sprite, marked);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (rows[y][x] == '.') continue;
            uint8_t* p = pic.Pixel(x, y);
            const uint8_t v = static_cast<uint8_t>(10 * y + x);
            p[0] = v, p[1] = v, p[2] = v, p[3] = 255;  // blended over nothing, alpha 255 gives v back
            pic.Mark(x, y, rows[y][x] == 'a' ? 1 : 2);
        }
    pic.Finish();
    EXPECT_EQ(pic.pixels.size(), marked * 4);
    ASSERT_EQ(pic.rowRuns.size(), static_cast<std::size_t>(h) + 1);
    EXPECT_EQ(pic.runs.size(), 5u);  // a | b | bb, a, b
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    std::memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * surface->h);
    pic.DrawOn(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* d = static_cast<uint8_t*>(surface->pixels) + (y + 1) * surface->pitch + (x + 2) * 4;
            const uint8_t v = static_cast<uint8_t>(10 * y + x);
            if (rows[y][x] == '.') EXPECT_EQ(d[3], 0) << x << "," << y;
            else EXPECT_TRUE(d[0] == v && d[3] == 255) << x << "," << y;
        }
    SDL_FreeSurface(surface);
}

class StillLayerTest : public cwtest::SceneFixture {
protected:
    engine::RenderModule& Module() { return *engine->GetModule<engine::RenderModule>(); }
    Bitmap Draw(bool still) {
        Module().SetStillLayer(still);
        Module().DrawFrame(false);
        Bitmap out;
        EXPECT_TRUE(Module().ReadFrame(out));
        Module().SetStillLayer(true);
        return out;
    }
};

// Frames drawn with the still layer equal frames drawn sprite by sprite, through every change that
// must make it compose again.
TEST_F(StillLayerTest, FramesEqualFullyDrawnOnesWhateverChanges) {
    LoadScene(R"({"objects":[
        {"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":5,"backgroundColor":"#203040"}]},
        {"name":"Wall","components":[{"type":"SpriteRenderer","sortingOrder":0}]},
        {"name":"Shelf","transform":{"position":[1,1,0]},"components":[{"type":"SpriteRenderer","sortingOrder":1}]},
        {"name":"Cake","transform":{"position":[-2,0,0]},"components":[{"type":"SpriteRenderer","sortingOrder":5}]},
        {"name":"Counter","transform":{"position":[0,-3,0]},"components":[{"type":"SpriteRenderer","sortingOrder":7}]},
        {"name":"Ui","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Panel","rect":{"size":[700,300]},"components":[{"type":"Image","color":"#FFFFFFC0"}]}]}]})");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(320, 180, error)) << error;
    auto wallPic = Speckled(400, 220, 11);
    engine::Sprite* wall = engine->assets().Adopt(engine::Sprite::FromImage(wallPic, 20));
    engine::Sprite* shelf = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(60, 40, 12), 30));
    engine::Sprite* cake = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(30, 30, 13), 30));
    Get<engine::SpriteRenderer>("Wall")->sprite = wall;
    Get<engine::SpriteRenderer>("Shelf")->sprite = shelf;
    Get<engine::SpriteRenderer>("Cake")->sprite = cake;
    auto counterPic = Speckled(200, 60, 14);
    engine::Sprite* counter = engine->assets().Adopt(engine::Sprite::FromImage(counterPic, 20));
    Get<engine::SpriteRenderer>("Counter")->sprite = counter;
    Get<engine::Image>("Ui/Panel")->sprite = shelf;

    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {6, [&] { Get<engine::SpriteRenderer>("Wall")->color = {1, 0.5f, 0.5f, 1}; }},
        {9, [&] { Find("Shelf")->transform().position({1.5f, 1, 0}); }},
        {12, [&] {
             for (int y = 90; y < 110; ++y)
                 for (int x = 180; x < 220; ++x) wallPic->at(x, y)[0] ^= 0xFF, wallPic->at(x, y)[3] = 255;
             wall->MarkPixelsChanged({180, 90, 220, 110});
         }},
        {13, [&] {  // over the moving cake, so never in the still layer
             for (int y = 10; y < 50; ++y)
                 for (int x = 60; x < 140; ++x) counterPic->at(x, y)[1] ^= 0xFF, counterPic->at(x, y)[3] = 200;
             counter->MarkPixelsChanged({60, 10, 140, 50});
         }},
        {14, [&] { Get<engine::SpriteRenderer>("Counter")->color = {0.5f, 1, 1, 0.75f}; }},
        {15, [&] { Find("Cam")->transform().position({0.25f, 0, -10}); }},
        {18, [&] { Find("Shelf")->SetActive(false); }},
    };
    int changed = 0;
    for (int frame = 0; frame < 22; ++frame) {
        for (auto& [at, change] : changes)
            if (at == frame) change(), ++changed;
        Find("Cake")->transform().position({-2 + 0.1f * frame, 0, 0});  // the top sprite moves every frame
        const Bitmap layered = Draw(true), full = Draw(false);
        ASSERT_EQ(layered.pixels.size(), full.pixels.size());
        EXPECT_TRUE(layered.pixels == full.pixels) << "frame " << frame;
    }
    EXPECT_EQ(changed, 7);
    // The layer was really copied in most frames and composed again after each change.
    EXPECT_GE(Module().stillLayer().uses, 10u);
    EXPECT_GE(Module().stillLayer().builds, 5u);
    EXPECT_LE(Module().stillLayer().keys().size(), 2u);  // the moving cake is never in it
    EXPECT_GE(Module().textures()->pictures().uses(), 20u);  // the counter and the interface panel held still
}

// Interface pictures drawn on the CPU give the pixels SDL's copies give: stretched, tinted, faded,
// filled, clipped, half off the screen, mirrored and turned (the last three left to SDL).
TEST_F(StillLayerTest, CanvasPicturesLookAsThroughSdl) {
    LoadScene(R"({"objects":[{"name":"Ui","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
        {"name":"Back","rect":{"stretch":true},"components":[{"type":"Image"}]},
        {"name":"Tinted","rect":{"size":[500,300],"anchoredPosition":[-400,100]},"components":[{"type":"Image","color":"#80FF40FF"}]},
        {"name":"Faded","rect":{"size":[333,211],"anchoredPosition":[300,-150]},"components":[{"type":"Image","color":"#FFFFFF66"}]},
        {"name":"Bar","rect":{"size":[600,80],"anchoredPosition":[0,-400]},
         "components":[{"type":"Image","imageType":"Filled","fillMethod":"Horizontal","fillAmount":0.37}]},
        {"name":"Box","rect":{"size":[400,400],"anchoredPosition":[500,250]},"components":[{"type":"ClipRect"}],"children":[
          {"name":"Inside","rect":{"size":[200,150]},"components":[{"type":"Image"}]},
          {"name":"Across","rect":{"size":[300,300],"anchoredPosition":[150,150]},"components":[{"type":"Image"}]}]},
        {"name":"Off","rect":{"size":[400,300],"anchoredPosition":[-900,-450]},"components":[{"type":"Image"}]},
        {"name":"Mirrored","rect":{"size":[250,120],"anchoredPosition":[-200,-200],"scale":[-1,1]},"components":[{"type":"Image"}]},
        {"name":"Turned","rect":{"size":[250,120],"anchoredPosition":[100,300],"rotation":30},"components":[{"type":"Image"}]}]}]})");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(640, 360, error)) << error;
    engine::Sprite* pic = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(90, 64, 21)));
    for (const char* path : {"Ui/Back", "Ui/Tinted", "Ui/Faded", "Ui/Bar", "Ui/Box/Inside", "Ui/Box/Across", "Ui/Off", "Ui/Mirrored", "Ui/Turned"})
        Get<engine::Image>(path)->sprite = pic;
    Module().SetDirectSurfaceDrawing(false);
    const Bitmap viaSdl = Draw(true);
    Module().SetDirectSurfaceDrawing(true);
    const Bitmap ours = Draw(true);
    int differing = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) differing += ours.pixels[i] != viaSdl.pixels[i];
    EXPECT_EQ(differing, 0);
    // The pictures are there: the frame is far from the black clear.
    int lit = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); i += 4) lit += ours.pixels[i] | ours.pixels[i + 1] | ours.pixels[i + 2] ? 1 : 0;
    EXPECT_GT(lit, 640 * 360 / 2);
}

// On the CPU surface a picture our own loop copies gets no SDL texture (it would be a second copy
// of its pixels); the copies left to SDL get one, as does everything when drawing through SDL.
TEST_F(StillLayerTest, OnlyPicturesSdlDrawsGetATexture) {
    LoadScene(R"({"objects":[{"name":"Ui","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
        {"name":"Stretched","rect":{"size":[500,300],"anchoredPosition":[-400,100]},"components":[{"type":"Image","color":"#FFFFFFC0"}]},
        {"name":"Mirrored","rect":{"size":[250,120],"anchoredPosition":[-200,-200],"scale":[-1,1]},"components":[{"type":"Image"}]},
        {"name":"Pie","rect":{"size":[200,200],"anchoredPosition":[400,-200]},
         "components":[{"type":"Image","imageType":"Filled","fillMethod":"Radial360","fillAmount":0.6}]}]}]})");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(640, 360, error)) << error;
    engine::Sprite* stretched = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(90, 64, 31)));
    engine::Sprite* mirrored = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(90, 64, 32)));
    engine::Sprite* pie = engine->assets().Adopt(engine::Sprite::FromImage(Speckled(64, 64, 33)));
    Get<engine::Image>("Ui/Stretched")->sprite = stretched;
    Get<engine::Image>("Ui/Mirrored")->sprite = mirrored;
    Get<engine::Image>("Ui/Pie")->sprite = pie;
    struct Case {
        bool direct;
        bool stretchedHasTexture;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        Module().Detach();
        ASSERT_TRUE(Module().AttachSoftware(640, 360, error)) << error;
        Module().SetDirectSurfaceDrawing(c.direct);
        const Bitmap frame = Draw(true);
        const engine::TextureCache& t = *Module().textures();
        EXPECT_EQ(t.Holds(*stretched), c.stretchedHasTexture) << "direct " << c.direct;
        EXPECT_TRUE(t.Holds(*mirrored)) << "direct " << c.direct;
        EXPECT_TRUE(t.Holds(*pie)) << "direct " << c.direct;
        // The stretched picture was drawn all the same: most of its middle is off the black clear.
        int lit = 0;
        for (int y = 147 - 30; y < 147 + 30; ++y)
            for (int x = 187 - 40; x < 187 + 40; ++x) lit += (frame.at(x, y)[0] | frame.at(x, y)[1] | frame.at(x, y)[2]) ? 1 : 0;
        EXPECT_GT(lit, 80 * 60 / 2) << "direct " << c.direct;
    }
}

// Pixels a scene did not use are freed at the next scene change and read again when drawn, the
// same as before.
TEST_F(StillLayerTest, PixelsFreedBetweenScenesComeBackTheSame) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    StepFrames(2);
    // Drawn sprite by sprite: every shown picture holds its pixels again, none is kept at its
    // screen size (which would let them go within the frame).
    const Bitmap before = Draw(false);
    // Two scene changes with nothing drawn between them: every picture of the day is idle.
    const std::size_t freedInFrames = Module().releasedSpriteBytes();  // copied at their screen size earlier
    Module().OnSceneLoaded(engine->scene());
    EXPECT_EQ(Module().releasedSpriteBytes(), freedInFrames);  // all of them were drawn in the frame above
    Module().OnSceneLoaded(engine->scene());
    EXPECT_GT(Module().releasedSpriteBytes(), freedInFrames + 4000000u);
    const Bitmap reread = Draw(true);
    EXPECT_TRUE(before.pixels == reread.pixels);

    // Through real scene changes: the day's pictures the end-of-day screen does not show.
    const std::size_t freed = Module().releasedSpriteBytes();
    LoadContentScene("EndDayScreen");
    StepFrames(2);
    LoadContentScene("Day");
    EXPECT_GT(Module().releasedSpriteBytes(), freed + 1000000u);
    StepFrames(2);
    const Bitmap back = Draw(true), full = Draw(false);
    EXPECT_TRUE(back.pixels == full.pixels);
}

// Interface pictures copied at their screen size let their pixels go and are drawn without them;
// the frames stay the same, a picture that changes reads its pixels again, and painted pixels are
// never let go.
TEST_F(StillLayerTest, KeptPicturesLetTheirPixelsGo) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    const int wait = static_cast<int>(engine::RenderModule::kUnaskedFrames + 2 * engine::RenderModule::kReleaseEvery);
    StepFrames(wait);
    EXPECT_GT(Module().releasedSpriteBytes(), 1000000u);
    // The biggest shown picture whose pixels were let go.
    engine::Image* big = nullptr;
    for (auto& root : engine->scene().roots())
        for (engine::Image* i : root->GetComponentsInChildren<engine::Image>())
            if (i->enabled() && i->sprite && i->sprite->image.deferred() &&
                (!big || i->sprite->width() * i->sprite->height() > big->sprite->width() * big->sprite->height()))
                big = i;
    ASSERT_NE(big, nullptr);
    engine::Sprite& sprite = *big->sprite;
    const Bitmap kept = Draw(true);
    EXPECT_TRUE(sprite.image.deferred());  // drawn from the kept copy
    const Bitmap full = Draw(false);
    EXPECT_FALSE(sprite.image.deferred());  // drawn from its pixels, read again
    EXPECT_TRUE(kept.pixels == full.pixels);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"tinted", [&] { big->color = {0.5f, 1, 1, 1}; }},
        {"moved", [&] {
             engine::RectTransform* rt = big->gameObject().rectTransform();
             rt->anchoredPosition = {rt->anchoredPosition.x + 3, rt->anchoredPosition.y - 2};
         }},
        {"untinted", [&] { big->color = {1, 1, 1, 1}; }},
    };
    engine::ScreenPictureCache& pictures = Module().textures()->pictures();
    int letGo = 0, stayed = 0;
    for (const Case& c : cases) {
        c.change();
        const Bitmap changed = Draw(true);  // drawn from its pixels, read again
        EXPECT_FALSE(sprite.image.deferred()) << c.what;
        EXPECT_FALSE(changed.pixels == kept.pixels) << c.what;  // the picture shows
        EXPECT_TRUE(changed.pixels == Draw(false).pixels) << c.what;
        // Held still for a frame: copied at its screen size, and the pixels go at once, until
        // they have gone kMaxKeptFrees times.
        const bool mayGo = pictures.keptFrees[&sprite] < engine::ScreenPictureCache::kMaxKeptFrees;
        const Bitmap still = Draw(true);
        EXPECT_EQ(sprite.image.deferred(), mayGo) << c.what;
        EXPECT_TRUE(still.pixels == changed.pixels) << c.what;
        (mayGo ? letGo : stayed) += 1;
    }
    EXPECT_GE(letGo, 1);
    EXPECT_GE(stayed, 1);
    pictures.keptFrees.clear();

    // Painted in place: the only copy of those pixels, so they stay.
    (void)sprite.image.get();
    sprite.MarkPixelsChanged({0, 0, 1, 1});
    StepFrames(wait);
    EXPECT_FALSE(sprite.image.deferred());
    EXPECT_GT(Module().textures()->pictures().uses(), 0u);
}

// World sprites drawn from kept pictures or the still layer let their pixels go: steady frames
// read none again, the frames stay the same, a sprite that changes reads its pixels again, and
// painted pixels are never let go.
TEST_F(StillLayerTest, KeptWorldSpritesLetTheirPixelsGo) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    const int wait = static_cast<int>(engine::RenderModule::kUnaskedFrames + 2 * engine::RenderModule::kReleaseEvery);
    StepFrames(wait);
    std::vector<engine::SpriteRenderer*> shown;
    for (auto& root : engine->scene().roots())
        for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>())
            if (r->enabled() && r->gameObject().activeInHierarchy() && r->sprite && r->color.a > 0) shown.push_back(r);
    auto freed = [&] {
        std::vector<engine::SpriteRenderer*> out;
        for (engine::SpriteRenderer* r : shown)
            if (r->sprite->image.deferred()) out.push_back(r);
        return out;
    };
    const std::vector<engine::SpriteRenderer*> letGo = freed();
    ASSERT_GE(letGo.size(), 3u);
    long long area = 0;
    for (engine::SpriteRenderer* r : letGo) area += static_cast<long long>(r->sprite->width()) * r->sprite->height();
    EXPECT_GT(area * 4, 1000000);  // over a megabyte of pixels

    // Steady frames read nothing again.
    StepFrames(60);
    EXPECT_EQ(freed().size(), letGo.size());
    engine::SpriteRenderer* big = letGo.front();
    for (engine::SpriteRenderer* r : letGo)
        if (r->sprite->width() * r->sprite->height() > big->sprite->width() * big->sprite->height()) big = r;
    engine::Sprite& sprite = *big->sprite;
    const Bitmap kept = Draw(true);
    EXPECT_TRUE(sprite.image.deferred());
    const Bitmap full = Draw(false);  // every sprite from its pixels, read again
    EXPECT_FALSE(sprite.image.deferred());
    EXPECT_TRUE(kept.pixels == full.pixels);
    StepFrames(wait);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"tinted", [&] { big->color = {0.5f, 1, 1, 1}; }},
        {"moved", [&] {
             engine::Transform& t = big->transform();
             const engine::Vec3 p = t.position();
             t.position({p.x + 0.05f, p.y - 0.03f, p.z});
         }},
        {"untinted", [&] { big->color = {1, 1, 1, 1}; }},
    };
    for (const Case& c : cases) {
        const Bitmap before = Draw(true);
        c.change();
        const Bitmap changed = Draw(true);
        EXPECT_FALSE(sprite.image.deferred()) << c.what;  // read again to draw it
        EXPECT_FALSE(changed.pixels == before.pixels) << c.what;
        EXPECT_TRUE(changed.pixels == Draw(false).pixels) << c.what;
        StepFrames(wait);  // let go again
        const Bitmap held = Draw(true);
        EXPECT_TRUE(held.pixels == Draw(false).pixels) << c.what;
    }

    // Painted in place: the only copy of those pixels, so they stay.
    (void)sprite.image.get();
    sprite.MarkPixelsChanged({0, 0, 1, 1});
    StepFrames(wait);
    EXPECT_FALSE(sprite.image.deferred());
    EXPECT_GT(Module().textures()->pictures().uses(), 0u);
    EXPECT_GT(Module().stillLayer().uses, 0u);
}

// The frame that first shows the shipped day samples each picture it keeps straight from the
// sprite's pixels and lets them go before the next sprite's are read: beside the pixels that stay
// (drawn directly), at most one sprite's pixels are held at any moment of that frame.
TEST_F(StillLayerTest, FirstFrameHoldsOneKeptSpritesPixelsAtATime) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    std::vector<engine::Sprite*> sprites;
    auto note = [&](engine::Sprite* s) {
        if (s && s->image.deferred() && std::find(sprites.begin(), sprites.end(), s) == sprites.end()) sprites.push_back(s);
    };
    for (auto& root : engine->scene().roots()) {
        for (engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>()) note(r->sprite);
        for (engine::Image* i : root->GetComponentsInChildren<engine::Image>()) note(i->sprite);
    }
    ASSERT_GE(sprites.size(), 5u);
    // Each source hands out copies of the same pixels and counts what is alive (the counts
    // outlive the test: the engine frees the last copies after it).
    struct Counts {
        std::size_t live = 0, peak = 0, reads = 0;
    };
    auto counts = std::make_shared<Counts>();
    std::size_t largest = 0;
    for (engine::Sprite* s : sprites) {
        auto copy = std::make_shared<Bitmap>(*s->image.get());
        largest = std::max(largest, copy->pixels.size());
        s->image.Defer(copy->width, copy->height, [copy, counts] {
            ++counts->reads;
            counts->live += copy->pixels.size();
            counts->peak = std::max(counts->peak, counts->live);
            return std::shared_ptr<Bitmap>(new Bitmap(*copy), [counts](Bitmap* b) {
                counts->live -= b->pixels.size();
                delete b;
            });
        });
    }
    const Bitmap first = Draw(true);
    std::size_t read = 0;
    for (engine::Sprite* s : sprites) read += s->image.deferred() ? 0 : s->image->pixels.size();
    std::size_t kept = 0;
    for (engine::Sprite* s : sprites) kept += s->image.deferred() ? static_cast<std::size_t>(s->width()) * s->height() * 4 : 0;
    EXPECT_EQ(counts->live, read);
    EXPECT_GT(kept, 1000000u);  // over a megabyte of pixels went as their pictures were made
    EXPECT_LE(counts->peak, counts->live + largest);
    const std::size_t firstReads = counts->reads;
    const Bitmap second = Draw(true);
    EXPECT_TRUE(first.pixels == second.pixels);
    EXPECT_EQ(counts->reads, firstReads);  // the second frame is drawn from what the first one kept
    EXPECT_TRUE(first.pixels == Draw(false).pixels);
}

// What stands for a sprite's pixels is held once: the frame that composes the still layer lets the
// kept pictures of its sprites go, and a frame followed by a scene load lets go of everything kept
// for the scene it leaves.
TEST_F(StillLayerTest, KeptPicturesGoWhenTheyAreReplaced) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    const engine::ScreenPictureCache& pictures = Module().textures()->pictures();
    const engine::StillLayer& still = Module().stillLayer();
    for (int frame = 0; frame < 10 && still.builds == 0; ++frame) Draw(true);
    ASSERT_EQ(still.builds, 1u);
    const std::size_t composed = pictures.bytes();
    const Bitmap layered = Draw(true);
    EXPECT_EQ(still.uses, 1u);
    EXPECT_EQ(pictures.bytes(), composed);  // nothing the layer stands for was left to drop
    EXPECT_GT(composed, 0u);
    EXPECT_TRUE(layered.pixels == Draw(false).pixels);

    engine->RequestLoad("UpgradesScreen");
    Module().DrawFrame(false);
    EXPECT_EQ(pictures.size(), 0u);
    EXPECT_TRUE(still.keys().empty());
    StepFrames(3);
    EXPECT_EQ(engine->scene().name(), "UpgradesScreen");
    EXPECT_GT(pictures.size(), 0u);
    EXPECT_TRUE(Draw(true).pixels == Draw(false).pixels);
}

// The shipped day scene drawn with the still layer equals it drawn sprite by sprite.
TEST_F(StillLayerTest, ShippedDayLooksTheSameWithTheStillLayer) {
    LoadContentScene("Day");
    std::string error;
    ASSERT_TRUE(Module().AttachSoftware(1280, 720, error)) << error;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(15);
        const Bitmap layered = Draw(true), full = Draw(false);
        EXPECT_TRUE(layered.pixels == full.pixels) << "frame " << frame;
    }
    EXPECT_GT(Module().stillLayer().uses, 0u);
    EXPECT_GT(Module().textures()->pictures().uses(), 0u);
}

}  // namespace
