// Sprites baked by the build, and pixels made on first use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ShapeRecipe.h"
#include "engine/render/SpriteBake.h"
#include "engine/render/SpriteCache.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;
using engine::SpriteCache;

namespace {

const char* kBox = R"({"size": [40, 30], "pixelsPerUnit": 50, "pivot": [0.25, 1.0], "shapes": [
    {"shape": "rect", "x": 2, "y": 3, "w": 30, "h": 20, "radius": 5, "fill": "#C8894A", "outline": "#000000"}]})";
const char* kDot = R"({"size": [16, 16], "shapes": [{"shape": "circle", "cx": 8, "cy": 8, "r": 6, "fill": "#20A0F0"}]})";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t FilesIn(const fs::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

// The pictures of a baked folder (its header index aside).
size_t PicturesIn(const fs::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) n += it->path().extension() == ".rgba";
    return n;
}

class SpriteBakeTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("cw-sprite-bake-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path content = root / "content", baked = root / "baked", cache = root / "cache";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(content / "sprites" / "shop");
        std::ofstream(content / "build.json") << R"({"scenes": []})";
        std::ofstream(content / "sprites" / "box.json") << kBox;
        std::ofstream(content / "sprites" / "shop" / "dot.json") << kDot;
        SpriteCache::SetDirectory(cache);
        SpriteCache::SetBakedDirectory(baked);
    }
    void TearDown() override {
        cwtest::ResetProcessState();
        fs::remove_all(root);
    }

    static engine::Bitmap Rasterised(const std::string& text) {
        std::string error;
        auto r = engine::RasteriseRecipe(nlohmann::json::parse(text), error);
        EXPECT_TRUE(r) << error;
        return r ? r->image : engine::Bitmap{};
    }

    std::unique_ptr<engine::Engine> NewEngine() {
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        return std::make_unique<engine::Engine>(o);
    }
};

}  // namespace

TEST_F(SpriteBakeTest, BakedSpritesAreWhatTheLoaderWouldDraw) {
    const engine::BakeResult r = engine::BakeSprites(content, baked);
    EXPECT_EQ(r.baked, 2);
    EXPECT_TRUE(r.skipped.empty());
    for (const char* text : {kBox, kDot}) {
        const auto entry = SpriteCache::LoadFrom(baked, SpriteCache::KeyOf(text));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->image.pixels, Rasterised(text).pixels);
    }
    // A second bake keeps what is there.
    const engine::BakeResult again = engine::BakeSprites(content, baked);
    EXPECT_EQ(again.baked, 0);
    EXPECT_EQ(again.kept, 2);
}

TEST_F(SpriteBakeTest, FirstStartReadsTheBakedPixelsOnFirstUse) {
    engine::BakeSprites(content, baked);
    auto e = NewEngine();
    std::string error;
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    // Size and placement come with the load, the pixels only when asked for.
    EXPECT_TRUE(s->image.deferred());
    EXPECT_EQ(s->width(), 40);
    EXPECT_EQ(s->height(), 30);
    EXPECT_EQ(s->pixelsPerUnit, 50);
    EXPECT_EQ(s->pivot.x, 0.25f);
    EXPECT_EQ(s->pivot.y, 0.0f);
    EXPECT_TRUE(s->image);
    EXPECT_TRUE(s->image.deferred());
    EXPECT_EQ(s->image->pixels, Rasterised(kBox).pixels);
    EXPECT_FALSE(s->image.deferred());
    // Nothing was rasterised, so nothing went into the user's cache.
    EXPECT_EQ(FilesIn(cache), 0u);
}

TEST_F(SpriteBakeTest, DamagedBakedPixelsAreDrawnFromTheRecipe) {
    engine::BakeSprites(content, baked);
    const fs::path file = SpriteCache::FileIn(baked, SpriteCache::KeyOf(kBox));
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 100u);
    bytes[bytes.size() - 9] ^= 0x40;  // the header still fits, the checksum does not
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    auto e = NewEngine();
    std::string error;
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->image->pixels, Rasterised(kBox).pixels);
    // The good picture went into the user's cache.
    const auto stored = SpriteCache::LoadFrom(cache, SpriteCache::KeyOf(kBox));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->image.pixels, Rasterised(kBox).pixels);
}

TEST_F(SpriteBakeTest, EditedAndRemovedRecipesLeaveTheBakedFolder) {
    engine::BakeSprites(content, baked);
    ASSERT_EQ(PicturesIn(baked), 2u);
    const std::string edited = std::string(kDot).replace(std::string(kDot).find("#20A0F0"), 7, "#FF0000");
    std::ofstream(content / "sprites" / "shop" / "dot.json", std::ios::trunc) << edited;
    fs::remove(content / "sprites" / "box.json");
    std::ofstream(content / "sprites" / "broken.json") << "{\"size\": [";
    std::ofstream(content / "sprites" / "box.meta.json") << R"({"pixelsPerUnit": 10})";
    const engine::BakeResult r = engine::BakeSprites(content, baked);
    EXPECT_EQ(r.baked, 1);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_NE(r.skipped[0].find("broken.json"), std::string::npos);
    EXPECT_EQ(PicturesIn(baked), 1u);
    EXPECT_EQ(FilesIn(baked), 2u);  // and the index
    const auto entry = SpriteCache::LoadFrom(baked, SpriteCache::KeyOf(edited));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->image.pixels, Rasterised(edited).pixels);
    EXPECT_FALSE(SpriteCache::LoadFrom(baked, SpriteCache::KeyOf(kBox)));
}

TEST(SpriteImageTest, PixelsAreMadeOnceAndShared) {
    int made = 0;
    engine::SpriteImage image;
    EXPECT_FALSE(image);
    image.Defer(3, 2, [&made] {
        ++made;
        auto b = std::make_shared<engine::Bitmap>(3, 2);
        b->pixels[0] = 7;
        return b;
    });
    EXPECT_TRUE(image);
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(made, 0);
    engine::SpriteImage copy = image;  // a copy shares the one Bitmap
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy.get(), image.get());
    EXPECT_EQ(image->pixels[0], 7);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(image == copy.ptr());

    // Assigning pixels drops a pending source.
    engine::SpriteImage other;
    other.Defer(5, 5, [&made] {
        ++made;
        return std::make_shared<engine::Bitmap>(5, 5);
    });
    other = std::make_shared<engine::Bitmap>(2, 9);
    EXPECT_EQ(other.width(), 2);
    EXPECT_EQ(other->height, 9);
    EXPECT_EQ(made, 1);

    // A failing source gives transparent pixels of the promised size, never a null image.
    engine::SpriteImage failing;
    failing.Defer(4, 3, [] { return std::shared_ptr<engine::Bitmap>(); });
    ASSERT_TRUE(failing.get());
    EXPECT_EQ(failing->width, 4);
    EXPECT_EQ(failing->pixels, std::vector<uint8_t>(4 * 3 * 4, 0));
}

// Idle pixels are freed only when the source can make them again, nothing else holds them and they
// went unused for the given number of scene changes; they come back from the source, the same.
TEST(SpriteImageTest, IdlePixelsAreFreedAndMadeAgain) {
    int made = 0;
    auto source = [&made] {
        ++made;
        auto b = std::make_shared<engine::Bitmap>(3, 2);
        b->pixels[5] = 42;
        return b;
    };
    engine::SpriteImage image;
    image.Defer(3, 2, source);
    EXPECT_EQ(image.ReleaseIfIdle(1), 0u);  // never made: nothing to free
    EXPECT_EQ(image->pixels[5], 42);
    EXPECT_EQ(image.ReleaseIfIdle(1), 0u);  // used since the last change
    EXPECT_EQ(image.ReleaseIfIdle(1), 3u * 2 * 4);
    EXPECT_TRUE(image.deferred());
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(image->pixels[5], 42);
    EXPECT_EQ(made, 2);

    // Two idle changes asked for: the first one keeps them.
    EXPECT_EQ(image.ReleaseIfIdle(2), 0u);
    EXPECT_EQ(image.ReleaseIfIdle(2), 0u);
    EXPECT_FALSE(image.deferred());
    EXPECT_EQ(image.ReleaseIfIdle(2), 3u * 2 * 4);

    // Held by someone else: freeing would free nothing, so they stay.
    EXPECT_EQ(image->pixels[5], 42);
    std::shared_ptr<engine::Bitmap> held = image.ptr();
    EXPECT_EQ(image.ReleaseIfIdle(1), 0u);
    EXPECT_EQ(image.ReleaseIfIdle(1), 0u);
    EXPECT_FALSE(image.deferred());
    held.reset();
    EXPECT_EQ(image.ReleaseIfIdle(1), 3u * 2 * 4);

    // Pixels given directly have no source to make them again.
    engine::SpriteImage given;
    given = std::make_shared<engine::Bitmap>(2, 2);
    EXPECT_EQ(given.ReleaseIfIdle(1), 0u);
    EXPECT_EQ(given.ReleaseIfIdle(1), 0u);
    EXPECT_TRUE(given.get());
}

// Pixels not asked for during the given number of drawn frames are freed, under the same rules as
// idle ones; they keep their id through freeing and reading again, and new pixels get a new one.
TEST(SpriteImageTest, UnaskedPixelsAreFreedAndKeepTheirId) {
    auto source = [] {
        auto b = std::make_shared<engine::Bitmap>(3, 2);
        b->pixels[5] = 42;
        return b;
    };
    engine::SpriteImage image;
    image.Defer(3, 2, source);
    const std::uint64_t id = image.pixelsId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(image.ReleaseIfUnasked(0), 0u);  // never made: nothing to free
    EXPECT_EQ(image->pixels[5], 42);
    struct Step {
        std::uint64_t framesLater;  // drawn frames since the pixels were last asked for
        std::uint64_t within;
        std::size_t freed;
    };
    for (const Step& s : {Step{0, 1, 0}, Step{3, 4, 0}, Step{4, 4, 3u * 2 * 4}, Step{9, 4, 3u * 2 * 4}}) {
        (void)image.get();
        engine::SpriteImage::frameClock += s.framesLater;
        EXPECT_EQ(image.ReleaseIfUnasked(s.within), s.freed) << s.framesLater << " frames, " << s.within;
        EXPECT_EQ(image.deferred(), s.freed > 0);
        EXPECT_EQ(image.pixelsId(), id);
        EXPECT_EQ(image.width(), 3);
    }
    EXPECT_EQ(image->pixels[5], 42);

    // Held elsewhere or given directly: they stay.
    std::shared_ptr<engine::Bitmap> held = image.ptr();
    engine::SpriteImage::frameClock += 10;
    EXPECT_EQ(image.ReleaseIfUnasked(1), 0u);
    held.reset();
    engine::SpriteImage given(std::make_shared<engine::Bitmap>(2, 2));
    engine::SpriteImage::frameClock += 10;
    EXPECT_EQ(given.ReleaseIfUnasked(1), 0u);
    EXPECT_TRUE(given.get());

    // Every other image or source put in is named anew.
    std::set<std::uint64_t> ids{id, given.pixelsId()};
    engine::SpriteImage copy(image);
    ids.insert(copy.pixelsId());
    given = std::make_shared<engine::Bitmap>(1, 1);
    ids.insert(given.pixelsId());
    image.Defer(3, 2, source);
    ids.insert(image.pixelsId());
    EXPECT_EQ(ids.size(), 5u);
}
