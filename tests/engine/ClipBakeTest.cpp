// Sound recipes baked by the build: read instead of synthesised, and synthesised again when the
// baked file is damaged, stale or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/ClipBake.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;
using engine::BakedClips;

namespace {

// Each recipe text is written as a content file and also passed to KeyOf, which lets the tests
// find a baked file without asking the baker.
const char* kBell = R"({"synth": "bell", "duration": 0.25, "frequency": 1320, "volume": 0.5})";
const char* kNoise = R"({"synth": "noise", "duration": 0.1, "volume": 0.3, "seed": 7})";

// The reference answer: parses and renders the recipe directly, with neither the loader nor a
// baked file involved.
std::vector<float> Rendered(const std::string& text) {
    engine::SynthRecipe r;
    std::string error;
    EXPECT_TRUE(engine::SynthRecipe::Parse(nlohmann::json::parse(text), r, error)) << error;
    return r.Render();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ClipBakeTest : public ::testing::Test {
protected:
    cwtest::TempDir dir;
    // Members are initialised in declaration order, so dir has to stay above the paths built from
    // it.
    fs::path content = dir.path() / "content", baked = dir.path() / "baked";

    void SetUp() override {
        cwtest::WriteFile(content / "audio" / "bell.json", kBell);
        cwtest::WriteFile(content / "audio" / "shop" / "noise.json", kNoise);
        // Only the recipes exist at this point; a test that needs baked files has to bake or plant
        // them itself.
        BakedClips::SetDirectory(baked);
    }
    void TearDown() override { cwtest::ResetProcessState(); }

    // The id is the path below audio without its extension: "shop/noise" is audio/shop/noise.json.
    // After a failed load the empty vector makes the caller's comparison fail without touching a
    // null clip.
    std::vector<float> Loaded(const std::string& id) {
        std::string error;
        auto clip = engine::ClipLoader::Load(content, id, error);
        EXPECT_TRUE(clip) << error;
        return clip ? clip->samples : std::vector<float>{};
    }
    // A baked file of kBell's key holding a tone the synthesiser would never make, so a load that
    // reads it is told apart from one that synthesises.
    fs::path PlantMarkedBell() {
        // 0.125 is exact in binary, so the samples can be compared with plain equality after the
        // trip through the file.
        BakedClips::Clip marked{44100, std::vector<float>(1000, 0.125f)};
        EXPECT_TRUE(BakedClips::Write(baked, BakedClips::KeyOf(kBell), marked));
        return BakedClips::FileIn(baked, BakedClips::KeyOf(kBell));
    }
};

}  // namespace

TEST_F(ClipBakeTest, BakedSamplesAreWhatTheSynthesiserMakes) {
    const engine::ClipBakeResult r = engine::BakeClips(content, baked);
    EXPECT_EQ(r.baked, 2);
    EXPECT_TRUE(r.skipped.empty());
    for (const char* text : {kBell, kNoise}) {
        const auto clip = BakedClips::Read(baked, BakedClips::KeyOf(text));
        ASSERT_TRUE(clip) << text;
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->samples, Rendered(text));
    }
    EXPECT_EQ(Loaded("bell"), Rendered(kBell));
    EXPECT_EQ(Loaded("shop/noise"), Rendered(kNoise));
    // With no recipe changed, a second run has to write nothing and count both files as kept.
    const engine::ClipBakeResult again = engine::BakeClips(content, baked);
    EXPECT_EQ(again.baked, 0);
    EXPECT_EQ(again.kept, 2);
}

TEST_F(ClipBakeTest, TheLoaderReadsTheBakedFile) {
    // The content folder still holds the real bell recipe, so getting the constant tone back shows
    // that the samples came from the baked file.
    PlantMarkedBell();
    EXPECT_EQ(Loaded("bell"), std::vector<float>(1000, 0.125f));
    // Through the engine's assets too, with the length of the baked samples.
    engine::EngineOptions o;
    o.contentDir = content;
    o.analytics = false;
    engine::Engine e(o);
    std::string error;
    engine::AudioClip* clip = e.assets().GetClip("bell", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples.size(), 1000u);
    // 1000 samples at 44100 per second last about 0.023 seconds, while the recipe asks for 0.25,
    // so a length taken from the recipe would fail.
    EXPECT_FLOAT_EQ(clip->length, 1000.0f / 44100);
}

TEST_F(ClipBakeTest, DamagedOrStaleFilesAreSynthesisedAgain) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"a flipped sample byte", [](const fs::path& f) {
             std::string b = ReadAll(f);
             // Flips one bit near the end. The file keeps its length, so a size check alone would
             // miss the damage.
             b[b.size() - 3] ^= 0x40;
             std::ofstream(f, std::ios::binary | std::ios::trunc) << b;
         }},
        {"a cut file", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 4); }},
        {"a header of another version", [](const fs::path& f) {
             std::string b = ReadAll(f);
             // Derived from kVersion, so the byte remains a mismatch when the format's version is
             // raised.
             b[8] = static_cast<char>(BakedClips::kVersion + 1);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << b;
         }},
        {"an empty file", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
        {"no file", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const auto& c : cases) {
        // Each case plants the file afresh, since the one before may have damaged or removed it.
        // Accepting a spoiled file could give the planted tone or part of it, but not the bell.
        c.spoil(PlantMarkedBell());
        EXPECT_EQ(Loaded("bell"), Rendered(kBell)) << c.what;
    }
    // An edited recipe has another key: the file baked from the old text is not used.
    PlantMarkedBell();
    const std::string edited = R"({"synth": "bell", "duration": 0.25, "frequency": 990, "volume": 0.5})";
    cwtest::WriteFile(content / "audio" / "bell.json", edited);
    EXPECT_EQ(Loaded("bell"), Rendered(edited));
    // Nothing baked at all.
    PlantMarkedBell();
    // An empty directory turns baked files off. The recipe goes back to kBell so that its key
    // matches the planted file, which would be used if the folder were still read.
    BakedClips::SetDirectory({});
    cwtest::WriteFile(content / "audio" / "bell.json", kBell);
    EXPECT_EQ(Loaded("bell"), Rendered(kBell));
}

TEST_F(ClipBakeTest, EditedAndRemovedRecipesLeaveTheBakedFolder) {
    engine::BakeClips(content, baked);
    const std::string edited = R"({"synth": "noise", "duration": 0.1, "volume": 0.3, "seed": 8})";
    cwtest::WriteFile(content / "audio" / "shop" / "noise.json", edited);
    fs::remove(content / "audio" / "bell.json");
    // A recipe that cannot be used is listed in skipped and does not stop the others from being
    // baked.
    cwtest::WriteFile(content / "audio" / "broken.json", R"({"synth": "harp"})");
    const engine::ClipBakeResult r = engine::BakeClips(content, baked);
    // The edited noise is the one new file. The two removed are the bell, whose recipe is gone,
    // and the noise baked from the old text.
    EXPECT_EQ(r.baked, 1);
    EXPECT_EQ(r.removed, 2);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_NE(r.skipped[0].find("broken.json"), std::string::npos);
    EXPECT_FALSE(BakedClips::Read(baked, BakedClips::KeyOf(kBell)));
    EXPECT_FALSE(BakedClips::Read(baked, BakedClips::KeyOf(kNoise)));
    const auto clip = BakedClips::Read(baked, BakedClips::KeyOf(edited));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples, Rendered(edited));
}

// Every shipped recipe the build baked gives the samples synthesis would.
TEST(ShippedClipBakeTest, TheBuildsBakedSoundsMatchTheRecipes) {
    // Uses no fixture, because it needs the folder the process is set up with and not a temporary
    // one.
    const fs::path dir = BakedClips::Directory();
    if (dir.empty() || !fs::is_directory(dir)) GTEST_SKIP() << "this build bakes no sounds";
    const fs::path audio = fs::path(CW_SOURCE_DIR) / "content" / "audio";
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(audio)) {
        if (e.path().extension() != ".json") continue;
        const std::string text = ReadAll(e.path());
        const auto clip = BakedClips::Read(dir, BakedClips::KeyOf(text));
        ASSERT_TRUE(clip) << e.path() << " is not baked";
        EXPECT_EQ(clip->samples, Rendered(text)) << e.path();
        ++checked;
    }
    // Without this the test would also pass when the loop found no recipes to compare.
    EXPECT_GT(checked, 10);
}
