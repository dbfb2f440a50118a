// Scene files parsed once and kept while a scene is loaded again; edits are still seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDataCache.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs an engine on a content folder of three small scenes. Shop has two files, its scene and an
// include, and the others have one; the kept() and hits() counts below follow from that.
class SceneDataCacheTest : public ::testing::Test {
protected:
    cwtest::TempDir dir;
    // Built from dir, so it must stay declared after it.
    fs::path content = dir.path() / "content";
    std::unique_ptr<engine::Engine> e;

    void SetUp() override {
        cwtest::WriteFile(content / "build.json", R"({"scenes": ["Shop", "Other", "Third"]})");
        Put("Shop", "scene.json", R"({"objects": [{"name": "Till"}, {"include": "shelf.json"}]})");
        Put("Shop", "shelf.json", R"({"objects": [{"name": "ShelfA"}]})");
        Put("Other", "scene.json", R"({"objects": [{"name": "Door"}]})");
        Put("Third", "scene.json", R"({"objects": [{"name": "Wall"}]})");
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        e = std::make_unique<engine::Engine>(o);
    }
    void TearDown() override {
        // The engine goes before the process state it ran with is reset.
        e.reset();
        cwtest::ResetProcessState();
    }
    void Put(const std::string& scene, const std::string& file, const std::string& text) {
        cwtest::WriteFile(content / "scenes" / scene / file, text);
    }
    bool Has(const std::string& path) { return e->scene().FindByPath(path) != nullptr; }
    void Load(const std::string& name) {
        std::vector<std::string> errors;
        // A failed ASSERT returns from Load alone; the calling test goes on with whatever scene is
        // loaded.
        ASSERT_TRUE(e->LoadNow(name, &errors)) << (errors.empty() ? "" : errors[0]);
    }
};

}  // namespace

TEST_F(SceneDataCacheTest, ASceneLoadedAgainUsesItsParsedFiles) {
    Load("Shop");
    // hits() adds up across loads: 0 after the first load of Shop and of Other, then 2 when Shop
    // returns.
    EXPECT_EQ(e->sceneData().hits(), 0u);
    EXPECT_EQ(e->sceneData().kept(), 2u);
    Load("Other");
    Load("Shop");
    EXPECT_EQ(e->sceneData().hits(), 2u);  // the scene file and its include
    EXPECT_TRUE(Has("Till"));
    EXPECT_TRUE(Has("ShelfA"));
}

TEST_F(SceneDataCacheTest, EditedFilesAreReadAgain) {
    Load("Shop");
    // The same sizes, written within the file clock's resolution: only the bytes differ.
    Put("Shop", "scene.json", R"({"objects": [{"name": "Tall"}, {"include": "shelf.json"}]})");
    Put("Shop", "shelf.json", R"({"objects": [{"name": "ShelfB"}]})");
    Load("Shop");
    EXPECT_TRUE(Has("Tall"));
    EXPECT_FALSE(Has("Till"));
    EXPECT_TRUE(Has("ShelfB"));
    EXPECT_FALSE(Has("ShelfA"));
    // The first load had kept both files, so 0 shows that a matching name and size did not count
    // as a hit.
    EXPECT_EQ(e->sceneData().hits(), 0u);
}

TEST_F(SceneDataCacheTest, ABrokenEditFailsTheLoadWithItsPlaceAndKeepsTheScene) {
    Load("Shop");
    // -1e999 is too large for a double, so parsing itself fails. The path in the message starts at
    // the included file's own root, and its last 1 is the second position entry.
    Put("Shop", "shelf.json", R"({"objects": [{"name": "ShelfA", "transform": {"position": [1, -1e999]}}]})");
    std::vector<std::string> errors;
    EXPECT_FALSE(e->LoadNow("Shop", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("shelf.json: broken JSON at /objects/0/transform/position/1: "), std::string::npos) << errors[0];
    EXPECT_TRUE(Has("Till"));  // the scene already loaded stays
    // Mended, it loads again.
    Put("Shop", "shelf.json", R"({"objects": [{"name": "ShelfC"}]})");
    Load("Shop");
    EXPECT_TRUE(Has("ShelfC"));
}

TEST_F(SceneDataCacheTest, OnlyTheLastTwoScenesStayParsed) {
    Load("Shop");
    Load("Other");
    EXPECT_EQ(e->sceneData().kept(), 3u);
    // Shop gave 2 files and Other 1, making 3; Third adds 1 and pushes out Shop's 2, leaving 2.
    Load("Third");
    EXPECT_EQ(e->sceneData().kept(), 2u);  // Shop's two files dropped
    Load("Shop");
    EXPECT_EQ(e->sceneData().hits(), 0u);
    EXPECT_TRUE(Has("ShelfA"));
}

TEST_F(SceneDataCacheTest, AMissingIncludeIsStillReported) {
    Load("Shop");
    // The first load left a parsed copy, but a file gone from disk must fail the load instead of
    // being served from that copy.
    fs::remove(content / "scenes" / "Shop" / "shelf.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(e->LoadNow("Shop", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("cannot read include 'shelf.json'"), std::string::npos) << errors[0];
}

TEST_F(SceneDataCacheTest, ALargeSceneIsNotKeptBehindTheNextOne) {
    // Trailing spaces are valid JSON, so the include still parses although it alone is longer than
    // kPreviousBytes. It is kept while Shop is current and dropped once Other takes its place.
    Put("Shop", "shelf.json", R"({"objects": [{"name": "ShelfA"}]})" + std::string(engine::SceneDataCache::kPreviousBytes, ' '));
    Load("Shop");
    EXPECT_EQ(e->sceneData().kept(), 2u);
    Load("Other");
    EXPECT_EQ(e->sceneData().kept(), 2u);  // Other's file and Shop's small scene file
    Load("Shop");
    EXPECT_EQ(e->sceneData().hits(), 1u);  // the large include was parsed again
    EXPECT_TRUE(Has("ShelfA"));
}
