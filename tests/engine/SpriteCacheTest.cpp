/*
 * Checks the on-disk sprite cache at two levels: storing and loading entries directly, and loading
 * a sprite through a fresh engine that reads and fills the cache. The fixture builds a throwaway
 * content folder with one recipe and points the cache, whose directory is process-wide state, at a
 * sibling folder. Engine tests compare the loaded pixels with the same recipe rasterised directly,
 * so a wrong cached picture shows up as a difference. The last test does without the fixture,
 * because a directory set by hand would hide the environment variables it examines.
 */
#include "engine/render/SpriteCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/ShapeRecipe.h"
#include "tests/support/ProcessState.h"

namespace fs = std::filesystem;
using engine::SpriteCache;

namespace {

// The pivot is off-centre on both axes, so a swapped, flipped or default pivot cannot pass by
// chance.
const char* kRecipe =
    R"({"size": [40, 30], "pixelsPerUnit": 50, "pivot": [0.25, 1.0], "shapes": [
        {"shape": "rect", "x": 2, "y": 3, "w": 30, "h": 20, "radius": 5, "fill": "#C8894A", "outline": "#000000"},
        {"shape": "circle", "cx": 30, "cy": 20, "r": 8, "fill": "#20A0F080"}]})";

// A file that cannot be opened reads as an empty string, with no error raised.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next load. The parent folder must already exist, since opening a file does not create it.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

SpriteCache::Entry Sample(int w = 5, int h = 3) {
    SpriteCache::Entry e;
    e.image = engine::Bitmap(w, h);
    // 37 is odd, so the bytes modulo 256 do not repeat within 256 positions: 11, 48, 85 and so on.
    // A shifted or reordered picture therefore compares unequal.
    for (size_t i = 0; i < e.image.pixels.size(); ++i) e.image.pixels[i] = uint8_t(i * 37 + 11);
    e.pixelsPerUnit = 64;
    e.pivotX = 0.25f;
    e.pivotY = 0.75f;
    return e;
}

class SpriteCacheTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. The fixture is constructed per test,
    // so the current test info is already set here. root must stay declared before cache and
    // content, whose initialisers use it.
    fs::path root = fs::temp_directory_path() /
                    ("cw-sprite-cache-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path cache = root / "cache";
    fs::path content = root / "content";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(content / "sprites");
        std::ofstream(content / "build.json") << R"({"scenes": []})";
        std::ofstream(content / "sprites" / "box.json") << kRecipe;
        // The cache folder is set but not created, which lets a test check later that nothing made
        // it.
        SpriteCache::SetDirectory(cache);
    }
    void TearDown() override {
        cwtest::ResetProcessState();
        fs::remove_all(root);
    }

    // The sprite "box" as a fresh engine loads it.
    engine::Bitmap LoadBox(float* ppu = nullptr, engine::Vec2* pivot = nullptr) {
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        engine::Engine e(o);
        std::string error;
        engine::Sprite* s = e.assets().GetSprite("box", error);
        EXPECT_TRUE(s) << error;
        // ASSERT macros need a void function, so a failed load is reported by EXPECT and returns
        // an empty bitmap, leaving ppu and pivot untouched.
        if (!s) return {};
        if (ppu) *ppu = s->pixelsPerUnit;
        if (pivot) *pivot = s->pivot;
        // Returns a copy, as the engine that owns the sprite is destroyed on return.
        return *s->image;
    }

    engine::Bitmap Rasterised(const std::string& text) {
        std::string error;
        auto r = engine::RasteriseRecipe(nlohmann::json::parse(text), error);
        EXPECT_TRUE(r) << error;
        return r ? r->image : engine::Bitmap{};
    }

    // The key comes from the recipe text now on disk, so the path changes once box.json is edited.
    fs::path BoxFile() { return SpriteCache::FileFor(SpriteCache::KeyOf(ReadAll(content / "sprites" / "box.json"))); }
};

}  // namespace

TEST_F(SpriteCacheTest, StoredEntryComesBackExactly) {
    const auto key = SpriteCache::KeyOf("any recipe text");
    const SpriteCache::Entry e = Sample();
    SpriteCache::Store(key, e);
    ASSERT_TRUE(fs::exists(SpriteCache::FileFor(key)));
    const auto back = SpriteCache::Load(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image.width, 5);
    EXPECT_EQ(back->image.height, 3);
    EXPECT_EQ(back->image.pixels, e.image.pixels);
    EXPECT_EQ(back->pixelsPerUnit, 64);
    EXPECT_EQ(back->pivotX, 0.25f);
    EXPECT_EQ(back->pivotY, 0.75f);
    EXPECT_FALSE(SpriteCache::Load(SpriteCache::KeyOf("other recipe text")));
    // Keys must differ even when a single character of the recipe does.
    EXPECT_NE(SpriteCache::KeyOf("{\"size\":[4,4]}"), SpriteCache::KeyOf("{\"size\":[4,5]}"));
}

TEST_F(SpriteCacheTest, DamagedOrForeignFilesAreNotTrusted) {
    const auto key = SpriteCache::KeyOf("recipe");
    const auto otherKey = SpriteCache::KeyOf("another recipe");
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    // A fixed seed makes the random case the same on every run.
    std::mt19937 rng(7);
    // Overwrites four bytes in a copy of the file, in the machine's own byte order; the offset
    // must lie inside the string.
    auto setU32 = [](std::string s, size_t at, uint32_t v) {
        std::memcpy(s.data() + at, &v, 4);
        return s;
    };
    // The integer edits hit the format version at byte 8, the width at 12 and the height at 16.
    // Width 6 would need 6 * 3 * 4 = 72 pixel bytes where the 5 by 3 sample holds 60. The flipped
    // byte leaves the length and header fields intact, so only a check on the content can catch
    // it.
    const Case cases[] = {
        {"empty file", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string s) { return s.substr(0, 20); }},
        {"last pixel byte missing", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"a byte too many", [](std::string s) { return s + 'x'; }},
        {"wrong magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"other format version", [&](std::string s) { return setU32(s, 8, 999); }},
        {"width claims more than the file holds", [&](std::string s) { return setU32(s, 12, 6); }},
        {"side above the limit", [&](std::string s) { return setU32(s, 12, 100000); }},
        {"zero height", [&](std::string s) { return setU32(s, 16, 0); }},
        {"one pixel byte flipped", [](std::string s) { s[s.size() - 7] ^= 0x10; return s; }},
        {"random bytes of the same length", [&](std::string s) {
             for (char& c : s) c = char(rng());
             return s;
         }},
    };
    SpriteCache::Store(key, Sample());
    const std::string good = ReadAll(SpriteCache::FileFor(key));
    // Proves the undamaged file loads, so the failures below come from the damage. Every case
    // starts again from these good bytes.
    ASSERT_TRUE(SpriteCache::Load(key));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(SpriteCache::FileFor(key), c.damage(good));
        EXPECT_FALSE(SpriteCache::Load(key));
    }
    // A good file under another key's name belongs to that other recipe.
    WriteAll(SpriteCache::FileFor(otherKey), good);
    // The bytes are intact, so the file name alone must not be enough to accept them.
    EXPECT_FALSE(SpriteCache::Load(otherKey));
}

// A FIFO would block a plain open until a writer came: the start must not wait for one.
TEST_F(SpriteCacheTest, AFifoOrAFolderInTheCacheIsNotRead) {
    const auto key = SpriteCache::KeyOf("recipe");
    const auto file = SpriteCache::FileFor(key);
    // Nothing has been stored yet, and mkfifo does not create parent folders.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
    EXPECT_FALSE(SpriteCache::Load(key));
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(SpriteCache::Load(key));
    std::filesystem::remove(file);
}

TEST_F(SpriteCacheTest, LoaderFillsTheCacheAndUsesIt) {
    const engine::Bitmap want = Rasterised(kRecipe);
    float ppu = 0;
    engine::Vec2 pivot;
    EXPECT_EQ(LoadBox(&ppu, &pivot).pixels, want.pixels);
    EXPECT_EQ(ppu, 50);
    EXPECT_EQ(pivot.x, 0.25f);
    EXPECT_EQ(pivot.y, 0.0f);  // the recipe's pivot is from the top
    ASSERT_TRUE(fs::exists(BoxFile()));

    // An entry under the recipe's key is what the next engine shows, metadata included.
    const auto key = SpriteCache::KeyOf(kRecipe);
    // Same size as the recipe's picture but with different pixels, and 64 pixels per unit instead
    // of 50, so the result reveals which source was used.
    SpriteCache::Entry planted = Sample(40, 30);
    planted.pivotY = 0.5f;
    SpriteCache::Store(key, planted);
    EXPECT_EQ(LoadBox(&ppu, &pivot).pixels, planted.image.pixels);
    EXPECT_EQ(ppu, 64);
    // 0.5 is the same measured from the top or the bottom, since 1 - 0.5 = 0.5.
    EXPECT_EQ(pivot.y, 0.5f);
}

TEST_F(SpriteCacheTest, DamagedEntryIsRebuilt) {
    const engine::Bitmap want = Rasterised(kRecipe);
    LoadBox();
    const fs::path file = BoxFile();
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 100u);
    // XOR with a nonzero value is sure to change the byte, while the file keeps its length.
    bytes[bytes.size() / 2] ^= 0x5A;
    WriteAll(file, bytes);
    EXPECT_EQ(LoadBox().pixels, want.pixels);
    // The load above must also have replaced the damaged file, not just drawn around it.
    const auto rebuilt = SpriteCache::Load(SpriteCache::KeyOf(kRecipe));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->image.pixels, want.pixels);
}

TEST_F(SpriteCacheTest, EditedRecipeIsDrawnAfresh) {
    LoadBox();
    // Both colours have seven characters, so the recipe keeps its length and only its text tells
    // the two apart.
    const std::string edited = std::string(kRecipe).replace(std::string(kRecipe).find("#C8894A"), 7, "#00FF00");
    std::ofstream(content / "sprites" / "box.json", std::ios::trunc) << edited;
    const engine::Bitmap want = Rasterised(edited);
    // Guards the final check: if both recipes drew alike, a stale picture would pass.
    ASSERT_NE(want.pixels, Rasterised(kRecipe).pixels);
    EXPECT_EQ(LoadBox().pixels, want.pixels);
}

TEST_F(SpriteCacheTest, WorksWithCachingOffOrAnUnusableFolder) {
    const engine::Bitmap want = Rasterised(kRecipe);
    SpriteCache::SetDirectory("");
    EXPECT_TRUE(SpriteCache::FileFor(1).empty());
    EXPECT_EQ(LoadBox().pixels, want.pixels);
    EXPECT_FALSE(fs::exists(cache));

    // A plain file where the folder should be: nothing can be written, loading still works.
    std::ofstream(root / "blocked") << "x";
    SpriteCache::SetDirectory(root / "blocked" / "sprites");
    EXPECT_EQ(LoadBox().pixels, want.pixels);
    // Nothing could be saved by the first load, so the second has to draw again.
    EXPECT_EQ(LoadBox().pixels, want.pixels);
}

TEST(SpriteCacheDirectoryTest, FollowsTheEnvironment) {
    // A null pointer means the variable is unset for that case.
    struct Case {
        const char* spriteCache;
        const char* xdg;
        const char* home;
        fs::path want;
    };
    // CW_SPRITE_CACHE comes first, then XDG_CACHE_HOME, then .cache under HOME. The first row
    // ignores /x and /h, and the third uses /x although HOME is set.
    const Case cases[] = {
        {"/tmp/cw-sc", "/x", "/h", "/tmp/cw-sc"},
        {"off", "/x", "/h", ""},
        {nullptr, "/x", "/h", "/x/counterweight/sprites"},
        {nullptr, nullptr, "/h", "/h/.cache/counterweight/sprites"},
        {nullptr, nullptr, nullptr, ""},
    };
    // Copies the value, because later setenv calls may invalidate what getenv returned. The flag
    // tells an unset variable from an empty one.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    const auto sc = keep("CW_SPRITE_CACHE"), xdg = keep("XDG_CACHE_HOME"), home = keep("HOME");
    auto set = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    SpriteCache::ResetDirectory();
    for (const Case& c : cases) {
        set("CW_SPRITE_CACHE", c.spriteCache);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        // There is no reset between cases, so Directory must follow the environment as it changes.
        // EXPECT lets the test run on to restore the variables after a mismatch.
        EXPECT_EQ(SpriteCache::Directory(), c.want) << (c.spriteCache ? c.spriteCache : "-");
    }
    SpriteCache::SetDirectory("/tmp/cw-override");
    EXPECT_EQ(SpriteCache::Directory(), fs::path("/tmp/cw-override"));
    // Drops the override so that later tests in this process do not inherit it.
    SpriteCache::ResetDirectory();
    set("CW_SPRITE_CACHE", sc.second ? sc.first.c_str() : nullptr);
    set("XDG_CACHE_HOME", xdg.second ? xdg.first.c_str() : nullptr);
    set("HOME", home.second ? home.first.c_str() : nullptr);
}
