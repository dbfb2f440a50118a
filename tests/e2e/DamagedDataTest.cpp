// The shell on damaged files: a store of random bytes or cut short, a scene or build list of
// broken JSON, a painted-cookie picture that is not a PNG, a sprite cache of garbage. Each gives
// its message or its documented fallback, and no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

using cwtest::ProcessResult;
using cwtest::RunCounterweight;
using cwtest::WriteFile;

// The same seed gives the same bytes on every run, so a failing case can be repeated. Each
// generator output is cut down to one char.
std::string Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

// Counts file names that contain the part. With the error code passed, a folder that cannot be
// opened counts as 0 instead of throwing.
int CountMatching(const fs::path& dir, const std::string& part) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) n += e.path().filename().string().find(part) != std::string::npos;
    return n;
}

// A one-scene content folder whose scene shows the painted cookie picture.
void CookieContent(const fs::path& content) {
    // The build list and the scene are both sound here, so the cookie picture the caller writes
    // into the data folder is the only damaged file.
    WriteFile(content / "build.json", R"({"scenes": ["Shop"]})");
    WriteFile(content / "scenes" / "Shop" / "scene.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#204060"}]},
        {"name": "Cookie", "components": [{"type": "SpriteRenderer"}, {"type": "CookieLoader", "MyRenderer": "Cookie"}]}]})");
}

}  // namespace

// Each case gets a fresh temporary folder, damages files in it and then runs the shell for three
// frames as a separate process. The exit code and output are compared with the case, and a case
// may also look at what the run left in the data folder.
TEST(DamagedDataTest, EachDamagedFileGetsItsMessageOrFallback) {
    struct Case {
        const char* name;
        // The content path handed in is the temporary one even when the shipped content is used,
        // so a case without its own content should damage only the data folder.
        std::function<void(const fs::path& content, const fs::path& data)> damage;
        bool ownContent;  // else the shipped content
        int code;
        std::vector<std::string> messages;  // parts of the output, in any order
        // Runs once the process has ended; nullptr when the messages and the exit code say enough.
        std::function<void(const fs::path& data)> after;
    };
    const Case cases[] = {
        {"store of random bytes",
         [](const fs::path&, const fs::path& data) { WriteFile(data / "save.db", Random(8192, 3)); },
         false, 0, {"save.db' was unreadable", "moved it to", "started an empty store"},
         [](const fs::path& data) { EXPECT_EQ(CountMatching(data, "save.db.damaged-"), 1); }},
        {"store cut in half",
         [](const fs::path&, const fs::path& data) {
             fs::create_directories(data);
             {
                 // The inner block closes the store before its file is measured and cut. The 400
                 // values of 40 characters make at least 16000 bytes, so the half that goes is
                 // more than 8000 bytes long.
                 auto s = engine::KeyValueStore::Open((data / "save.db").string());
                 for (int i = 0; i < 400; ++i) s->SetString("Key" + std::to_string(i), std::string(40, 'x'));
             }
             // SQLite may keep committed rows in a write-ahead log beside the database, and
             // cutting the main file would then not be the whole damage. A failed ASSERT leaves
             // only this lambda; the loop still goes on to start the shell.
             ASSERT_FALSE(fs::exists(data / "save.db-wal"));
             fs::resize_file(data / "save.db", fs::file_size(data / "save.db") / 2);
         },
         false, 0, {"save.db' was unreadable", "started an empty store"},
         [](const fs::path& data) { EXPECT_EQ(CountMatching(data, "save.db.damaged-"), 1); }},
        {"scene file of broken JSON",
         [](const fs::path& content, const fs::path&) {
             // The build list stays valid, so the start gets as far as loading the scene and the
             // message has to name the scene file.
             WriteFile(content / "build.json", R"({"scenes": ["Broken"]})");
             WriteFile(content / "scenes" / "Broken" / "scene.json", R"({"objects": [ {"name": "A", )");
         },
         true, 1, {"the first scene 'Broken' does not load", "scene.json: broken JSON"}, nullptr},
        {"build list of broken JSON",
         [](const fs::path& content, const fs::path&) { WriteFile(content / "build.json", "{\"scenes\": [\"A\""); },
         true, 1, {"cannot start", "build.json: not valid JSON"}, nullptr},
        {"cookie picture of garbage bytes",
         [](const fs::path& content, const fs::path& data) {
             CookieContent(content);
             // Random bytes already fail at the PNG signature, while the half picture in the next
             // case keeps its signature and fails further in, hence the two different messages.
             WriteFile(data / "capture.png", Random(5000, 9));
         },
         true, 0, {"capture.png: not a PNG file (bad signature)"}, nullptr},
        {"cookie picture cut short",
         [](const fs::path& content, const fs::path& data) {
             CookieContent(content);
             engine::Bitmap picture(300, 200);
             picture.Fill({1, 0.5f, 0.2f, 1});
             auto png = engine::EncodePng(picture);
             // The picture is encoded properly first, so that the missing second half is its only
             // damage.
             WriteFile(data / "capture.png", std::string(png.begin(), png.begin() + png.size() / 2));
         },
         true, 0, {"capture.png: damaged PNG"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cwtest::TempDir dir;
        const fs::path content = c.ownContent ? dir.path() / "content" : fs::path(CW_SOURCE_DIR) / "content";
        const fs::path data = dir.path() / "data";
        // Has to come before the run, because the shell reads these files when it starts.
        c.damage(dir.path() / "content", data);
        const ProcessResult r = RunCounterweight("--headless --frames 3 --seed 1 --content '" + content.string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(r.code, c.code) << r.output;
        // Each message is looked for on its own, so their order and any other output between them
        // do not matter.
        for (const std::string& m : c.messages) EXPECT_NE(r.output.find(m), std::string::npos) << m << "\n" << r.output;
        if (c.after) c.after(data);
    }
}

// Garbage in every cached sprite: the second run draws the same frame as the first. Without the
// build's baked sprites, so the first run fills the user's cache.
TEST(DamagedDataTest, SpriteCacheOfGarbageIsRebuilt) {
    cwtest::TempDir dir;
    const fs::path cache = dir.path() / "cache";
    // The cache folder is shared by all three runs through the environment, while every shot gets
    // a data folder of its own, such as first.png-data. Only the cache carries over from one run
    // to the next.
    const std::string env = "CW_BAKED_SPRITES=off CW_SPRITE_CACHE='" + cache.string() + "'";
    auto shoot = [&](const std::string& name) {
        const fs::path shot = dir.path() / name;
        const ProcessResult r = RunCounterweight("--headless --frames 2 --seed 1 --data-dir '" + (dir.path() / name).string() +
                                                     "-data' --screenshot '" + shot.string() + "'",
                                                 env);
        EXPECT_EQ(r.code, 0) << r.output;
        std::string error;
        auto png = engine::LoadPng(shot.string(), error);
        EXPECT_TRUE(png) << error;
        // A picture that does not load has already failed the test and comes back as an empty
        // vector, since a lambda that returns a value cannot use ASSERT.
        return png ? png->pixels : std::vector<uint8_t>{};
    };
    const auto first = shoot("first.png");
    // Stops here when there is no picture, as later shots that also failed would compare equal to
    // an empty one.
    ASSERT_FALSE(first.empty());
    int damaged = 0;
    for (const auto& e : fs::directory_iterator(cache)) {
        // The garbage has the length of the entry it replaces, so the file size does not give it
        // away. The running count is the seed, which gives each file different bytes.
        WriteFile(e.path(), Random(size_t(fs::file_size(e.path())), unsigned(damaged)));
        ++damaged;
    }
    // With few or no cached entries the comparisons below would prove little, so at least four
    // must have been damaged.
    ASSERT_GT(damaged, 3);
    EXPECT_EQ(shoot("second.png"), first);
    EXPECT_EQ(shoot("third.png"), first);  // from the rebuilt entries
}
