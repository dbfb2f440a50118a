// The baked folder's header index and the folder listings behind sprite lookups.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/ClipLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FolderListing.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ShapeRecipe.h"
#include "engine/render/SpriteBake.h"
#include "engine/render/SpriteCache.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;
using engine::FolderListing;
using engine::SpriteCache;

namespace {

const char* kBox = R"({"size": [40, 30], "pixelsPerUnit": 50, "pivot": [0.25, 1.0], "shapes": [
    {"shape": "rect", "x": 2, "y": 3, "w": 30, "h": 20, "radius": 5, "fill": "#C8894A", "outline": "#000000"}]})";
const char* kBoxEdited = R"({"size": [24, 36], "pixelsPerUnit": 20, "pivot": [0.5, 0.5], "shapes": [
    {"shape": "rect", "x": 2, "y": 3, "w": 20, "h": 20, "radius": 5, "fill": "#00FF00", "outline": "#000000"}]})";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

size_t PicturesIn(const fs::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) n += it->path().extension() == ".rgba";
    return n;
}

// Sets a folder's modification time an hour back, as shipped content folders are.
void MakeOld(const fs::path& dir) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

engine::Bitmap Rasterised(const std::string& text) {
    std::string error;
    auto r = engine::RasteriseRecipe(nlohmann::json::parse(text), error);
    EXPECT_TRUE(r) << error;
    return r ? r->image : engine::Bitmap{};
}

class SpriteIndexTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("cw-sprite-index-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path content = root / "content", baked = root / "baked", cache = root / "cache";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(content / "sprites");
        std::ofstream(content / "build.json") << R"({"scenes": []})";
        WriteAll(content / "sprites" / "box.json", kBox);
        SpriteCache::SetDirectory(cache);
        SpriteCache::SetBakedDirectory(baked);
        FolderListing::Forget();
        SpriteCache::ForgetIndexes();
    }
    void TearDown() override {
        cwtest::ResetProcessState();
        FolderListing::Forget();
        fs::remove_all(root);
    }

    std::unique_ptr<engine::Engine> NewEngine() {
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        return std::make_unique<engine::Engine>(o);
    }
    fs::path Index() const { return baked / SpriteCache::kIndexName; }
    fs::path BoxPicture() const { return SpriteCache::FileIn(baked, SpriteCache::KeyOf(kBox)); }
};

}  // namespace

TEST_F(SpriteIndexTest, TheBakeIndexesEveryPictureItWrote) {
    const engine::BakeResult r = engine::BakeSprites(content, baked);
    EXPECT_TRUE(r.indexed);
    ASSERT_TRUE(fs::exists(Index()));
    const auto shape = SpriteCache::FromIndex(baked, SpriteCache::KeyOf(kBox));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, 40);
    EXPECT_EQ(shape->height, 30);
    EXPECT_EQ(shape->pixelsPerUnit, 50);
    EXPECT_EQ(shape->pivotX, 0.25f);
    EXPECT_EQ(shape->pivotY, 1.0f);
    EXPECT_FALSE(SpriteCache::FromIndex(baked, SpriteCache::KeyOf(kBoxEdited)));
    EXPECT_FALSE(SpriteCache::FromIndex(cache, SpriteCache::KeyOf(kBox)));  // no index there
}

// With the index a load reads no baked file: a picture damaged on disk still loads at the
// indexed size, and its pixels are drawn from the recipe when first asked for.
TEST_F(SpriteIndexTest, ALoadTakesTheHeaderFromTheIndex) {
    engine::BakeSprites(content, baked);
    WriteAll(BoxPicture(), "not a picture");
    auto e = NewEngine();
    std::string error;
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->image.deferred());
    EXPECT_EQ(s->width(), 40);
    EXPECT_EQ(s->height(), 30);
    EXPECT_EQ(s->pixelsPerUnit, 50);
    EXPECT_EQ(s->pivot.x, 0.25f);
    EXPECT_EQ(s->pivot.y, 0.0f);
    EXPECT_EQ(s->image->pixels, Rasterised(kBox).pixels);
    EXPECT_EQ(PicturesIn(cache), 1u);  // the redrawn picture went to the user's cache
}

// Whatever is wrong with the index, the load falls back to the folder's files and gives the
// recipe's own picture.
TEST_F(SpriteIndexTest, AnUnusableIndexFallsBackToTheFiles) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& index)> spoil;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& i) { fs::remove(i); }},
        {"empty", [](const fs::path& i) { WriteAll(i, ""); }},
        {"cut short", [](const fs::path& i) { WriteAll(i, ReadAll(i).substr(0, 30)); }},
        {"an entry's byte flipped", [](const fs::path& i) {
             std::string b = ReadAll(i);
             b[24 + 9] ^= 0x01;  // the first entry's width
             WriteAll(i, b);
         }},
        {"a foreign file", [](const fs::path& i) { WriteAll(i, std::string(64, 'x')); }},
        {"a folder", [](const fs::path& i) {
             fs::remove(i);
             fs::create_directories(i);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(baked);
        fs::remove_all(cache);
        engine::BakeSprites(content, baked);
        c.spoil(Index());
        SpriteCache::ForgetIndexes();
        EXPECT_FALSE(SpriteCache::FromIndex(baked, SpriteCache::KeyOf(kBox)));
        auto e = NewEngine();
        std::string error;
        engine::Sprite* s = e->assets().GetSprite("box", error);
        ASSERT_TRUE(s) << error;
        // Found in the baked folder by its file, so nothing was drawn.
        EXPECT_TRUE(s->image.deferred());
        EXPECT_EQ(s->width(), 40);
        EXPECT_EQ(s->pixelsPerUnit, 50);
        EXPECT_EQ(s->image->pixels, Rasterised(kBox).pixels);
        EXPECT_EQ(PicturesIn(cache), 0u);
    }
}

// A recipe edited after the bake has a key the index does not hold: its new picture is drawn.
TEST_F(SpriteIndexTest, AnIndexOlderThanTheRecipesIsNotBelieved) {
    engine::BakeSprites(content, baked);
    ASSERT_TRUE(SpriteCache::FromIndex(baked, SpriteCache::KeyOf(kBox)));
    WriteAll(content / "sprites" / "box.json", kBoxEdited);
    auto e = NewEngine();
    std::string error;
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->width(), 24);
    EXPECT_EQ(s->height(), 36);
    EXPECT_EQ(s->pixelsPerUnit, 20);
    EXPECT_EQ(s->image->pixels, Rasterised(kBoxEdited).pixels);
    const auto stored = SpriteCache::LoadFrom(cache, SpriteCache::KeyOf(kBoxEdited));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->image.pixels, Rasterised(kBoxEdited).pixels);
}

// The user's cache still gives the pixels; a file there that disagrees with the indexed size is
// passed over for the baked picture, so a sprite's size and pixels always match.
TEST_F(SpriteIndexTest, TheUsersPixelsWinWhenTheyFitTheIndex) {
    engine::BakeSprites(content, baked);
    const auto key = SpriteCache::KeyOf(kBox);
    const engine::Bitmap drawn = Rasterised(kBox);
    struct Case {
        const char* name;
        int width, height;
        bool mineWins;
    };
    const Case cases[] = {{"same size", 40, 30, true}, {"other size", 8, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteCache::Entry mine;
        mine.image = engine::Bitmap(c.width, c.height);
        mine.image.pixels.assign(mine.image.pixels.size(), 99);
        mine.pixelsPerUnit = 50;
        mine.pivotX = 0.25f;
        mine.pivotY = 1.0f;
        SpriteCache::Store(key, mine);
        auto e = NewEngine();
        std::string error;
        engine::Sprite* s = e->assets().GetSprite("box", error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->width(), 40);
        EXPECT_EQ(s->height(), 30);
        EXPECT_EQ(s->image->pixels, c.mineWins ? mine.image.pixels : drawn.pixels);
        EXPECT_EQ(s->image->width, 40);
    }
}

// A key the index lacks (drawn by an earlier run) is found in the user's cache.
TEST_F(SpriteIndexTest, TheUsersCacheHoldsWhatWasNotBaked) {
    engine::BakeSprites(content, baked);
    WriteAll(content / "sprites" / "box.json", kBoxEdited);
    SpriteCache::Entry mine;
    mine.image = engine::Bitmap(24, 36);
    mine.image.pixels.assign(mine.image.pixels.size(), 7);
    mine.pixelsPerUnit = 20;
    SpriteCache::Store(SpriteCache::KeyOf(kBoxEdited), mine);
    auto e = NewEngine();
    std::string error;
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->image.deferred());
    EXPECT_EQ(s->width(), 24);
    EXPECT_EQ(s->pixelsPerUnit, 20);
    EXPECT_EQ(s->image->pixels, mine.image.pixels);
}

TEST_F(SpriteIndexTest, ListingsFollowTheFolder) {
    const fs::path dir = root / "listed";
    EXPECT_EQ(FolderListing::Has(dir, "a"), false);  // no folder
    fs::create_directories(dir);
    WriteAll(dir / "a", "1");
    // Changed just now: listed on every call, so a file added in the same clock tick shows.
    const long before = FolderListing::listingsMade();
    EXPECT_EQ(FolderListing::Has(dir, "a"), true);
    EXPECT_EQ(FolderListing::Has(dir, "b"), false);
    EXPECT_EQ(FolderListing::listingsMade(), before + 2);
    // An old folder is listed once...
    MakeOld(dir);
    EXPECT_EQ(FolderListing::Has(dir, "a"), true);
    EXPECT_EQ(FolderListing::Has(dir, "b"), false);
    EXPECT_EQ(FolderListing::Has(dir, "a"), true);
    EXPECT_EQ(FolderListing::listingsMade(), before + 3);
    // ...and again once a file comes or goes.
    WriteAll(dir / "b", "2");
    EXPECT_EQ(FolderListing::Has(dir, "b"), true);
    MakeOld(dir);
    fs::remove(dir / "a");
    EXPECT_EQ(FolderListing::Has(dir, "a"), false);
    EXPECT_EQ(FolderListing::Has(dir / "b", "x"), false);  // a file is no folder
}

// How old a folder's time must be before its listing is kept: past the clock tick in which a
// change could leave the time as it was (a few milliseconds when times carry nanoseconds, two
// seconds when they are whole seconds).
TEST_F(SpriteIndexTest, ListingsAreKeptOnceTheFoldersTickIsOver) {
    struct Case {
        long long ageMs;
        bool wholeSeconds;
        bool kept;
    } cases[] = {{0, false, false}, {20, false, false}, {300, false, true}, {5000, false, true},
                 {1000, true, false}, {3000, true, true}};
    int n = 0;
    for (const Case& c : cases) {
        const fs::path dir = root / ("aged" + std::to_string(n++));
        fs::create_directories(dir);
        WriteAll(dir / "a", "1");
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        long long ns = static_cast<long long>(times[0].tv_sec) * 1000000000LL + times[0].tv_nsec - c.ageMs * 1000000LL;
        times[0].tv_sec = static_cast<time_t>(ns / 1000000000LL);
        times[0].tv_nsec = c.wholeSeconds ? 0 : std::max(1L, static_cast<long>(ns % 1000000000LL));
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        const long before = FolderListing::listingsMade();
        EXPECT_EQ(FolderListing::Has(dir, "a"), true);
        EXPECT_EQ(FolderListing::Has(dir, "b"), false);
        EXPECT_EQ(FolderListing::listingsMade() - before, c.kept ? 1 : 2) << c.ageMs << " ms, whole seconds " << c.wholeSeconds;
    }
}

// The loader's listing of an old content folder notices a picture added beside a recipe.
TEST_F(SpriteIndexTest, APictureAddedBesideARecipeWinsInTheNextEngine) {
    engine::BakeSprites(content, baked);
    MakeOld(content / "sprites");
    std::string error;
    {
        auto e = NewEngine();
        engine::Sprite* s = e->assets().GetSprite("box", error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->width(), 40);
    }
    const std::vector<uint8_t> png = engine::WritePngFast(engine::Bitmap(7, 5));
    WriteAll(content / "sprites" / "box.png", std::string(png.begin(), png.end()));
    auto e = NewEngine();
    engine::Sprite* s = e->assets().GetSprite("box", error);
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->image.deferred());
    EXPECT_EQ(s->width(), 7);
    EXPECT_EQ(s->height(), 5);
}

// The clip loader's one look at an old folder still finds a sound added after an earlier engine.
TEST_F(SpriteIndexTest, ASoundAddedToAnOldFolderIsFound) {
    const fs::path audio = content / "audio";
    fs::create_directories(audio);
    WriteAll(audio / "ding.json", R"({"synth": "bell", "duration": 0.25, "frequency": 1320, "volume": 0.5})");
    MakeOld(audio);
    std::string error;
    {
        auto e = NewEngine();
        engine::AudioClip* c = e->assets().GetClip("ding", error);
        ASSERT_TRUE(c) << error;
        EXPECT_NEAR(c->length, 0.25f, 0.01f);
        EXPECT_FALSE(e->assets().GetClip("dong", error));
    }
    WriteAll(audio / "ding.wav", engine::ClipLoader::WavBytes(std::vector<float>(22050, 0.1f), 22050));
    WriteAll(audio / "dong.json", R"({"synth": "bell", "duration": 0.5, "frequency": 660, "volume": 0.5})");
    auto e = NewEngine();
    engine::AudioClip* ding = e->assets().GetClip("ding", error);
    ASSERT_TRUE(ding) << error;
    EXPECT_NEAR(ding->length, 1.0f, 0.01f);  // the WAV wins over the recipe
    engine::AudioClip* dong = e->assets().GetClip("dong", error);
    ASSERT_TRUE(dong) << error;
    EXPECT_NEAR(dong->length, 0.5f, 0.01f);
}
