// A scene's includes read and parsed on worker threads build the same scene, with the same
// errors in the same order, as when the loader reads every file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludePrefetch.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDataCache.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool loaded = false;
    std::vector<std::string> errors, objects;
    std::size_t hits = 0;
    bool operator==(const Outcome&) const = default;
};

void Walk(const engine::GameObject& o, std::vector<std::string>& out) {
    out.push_back(o.path());
    for (auto& c : o.children()) Walk(*c, out);
}

class IncludePrefetchTest : public ::testing::Test {
protected:
    cwtest::TempDir dir;
    fs::path content = dir.path() / "content";

    void SetUp() override {
        cwtest::WriteFile(content / "build.json", R"({"scenes": ["Good", "Bad"]})");
        // Nested includes, one inside an object's children, a file included twice, and one the
        // quick reader declines (a \u escape) that the loader parses itself.
        Put("Good", "scene.json", R"({"objects": [{"name": "Till"}, {"include": "shelf.json"},
            {"name": "Room", "children": [{"include": "box.json"}, {"include": "lamp.json"}]},
            {"include": "box.json"}, {"include": "escaped.json"}]})");
        Put("Good", "shelf.json", R"([{"name": "Shelf", "children": [{"include": "jar.json"}]}])");
        Put("Good", "jar.json", R"([{"name": "Jar"}])");
        Put("Good", "box.json", R"({"objects": [{"name": "Box"}]})");
        Put("Good", "lamp.json", R"(// the lamp
            [{"name": "Lamp", "active": false}])");
        Put("Good", "escaped.json", R"([{"name": "Sign\u0041"}])");
        // A missing file, broken JSON, a name outside the folder, a number beyond any range, and
        // good files between them.
        Put("Bad", "scene.json", R"({"objects": [{"include": "ok.json"}, {"include": "missing.json"},
            {"include": "broken.json"}, {"include": "../Good/box.json"}, {"include": "huge.json"},
            {"name": "Shelf", "children": [{"include": "ok2.json"}, {"include": "broken2.json"}]}]})");
        Put("Bad", "ok.json", R"([{"name": "Fine"}])");
        Put("Bad", "ok2.json", R"([{"name": "AlsoFine", "children": [{"include": "missing2.json"}]}])");
        Put("Bad", "broken.json", R"([{"name": "Half", "children": [{"name": )");
        Put("Bad", "broken2.json", R"({"objects": [{"name": "X"},, ]})");
        Put("Bad", "huge.json", R"([{"name": "Big", "transform": {"position": [1e999, 0]}}])");
    }
    void TearDown() override {
        engine::IncludePrefetch::SetWorkers(-1);
        cwtest::ResetProcessState();
    }
    void Put(const std::string& scene, const std::string& file, const std::string& text) {
        cwtest::WriteFile(content / "scenes" / scene / file, text);
    }
    // Loads the scenes in turn in one engine with the given number of workers.
    std::vector<Outcome> Loads(int workers, const std::vector<std::string>& scenes) {
        engine::IncludePrefetch::SetWorkers(workers);
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        engine::Engine e(o);
        std::vector<Outcome> out;
        for (const auto& name : scenes) {
            Outcome r;
            r.loaded = e.LoadNow(name, &r.errors);
            if (r.loaded)
                for (auto& root : e.scene().roots()) Walk(*root, r.objects);
            r.hits = e.sceneData().hits();
            out.push_back(std::move(r));
        }
        return out;
    }
};

}  // namespace

TEST_F(IncludePrefetchTest, WorkersBuildTheSameScenesAndErrors) {
    const std::vector<std::string> scenes = {"Good", "Bad", "Good", "Bad"};
    const auto alone = Loads(0, scenes);
    ASSERT_TRUE(alone[0].loaded) << (alone[0].errors.empty() ? "" : alone[0].errors[0]);
    EXPECT_EQ(alone[0].objects, (std::vector<std::string>{"Till", "Shelf", "Shelf/Jar", "Room", "Room/Box", "Room/Lamp",
                                                          "Box", "SignA"}));
    ASSERT_FALSE(alone[1].loaded);
    ASSERT_EQ(alone[1].errors.size(), 6u);
    EXPECT_GT(alone[2].hits, alone[1].hits);  // the second day finds its files parsed
    for (int workers : {1, 3}) {
        const long before = engine::IncludePrefetch::filesParsedAhead();
        const auto ahead = Loads(workers, scenes);
        EXPECT_GT(engine::IncludePrefetch::filesParsedAhead(), before) << workers << " workers";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            EXPECT_EQ(ahead[i].loaded, alone[i].loaded) << workers << " workers, load " << i;
            EXPECT_EQ(ahead[i].objects, alone[i].objects) << workers << " workers, load " << i;
            EXPECT_EQ(ahead[i].errors, alone[i].errors) << workers << " workers, load " << i;
            EXPECT_EQ(ahead[i].hits, alone[i].hits) << workers << " workers, load " << i;
        }
    }
}

// An include edited between two loads is read again, whoever reads it.
TEST_F(IncludePrefetchTest, AnEditedIncludeIsParsedAgain) {
    for (int workers : {0, 3}) {
        engine::IncludePrefetch::SetWorkers(workers);
        engine::EngineOptions o;
        o.contentDir = content;
        o.analytics = false;
        engine::Engine e(o);
        std::vector<std::string> errors;
        ASSERT_TRUE(e.LoadNow("Good", &errors));
        Put("Good", "jar.json", R"([{"name": "Pot"}])");
        ASSERT_TRUE(e.LoadNow("Good", &errors));
        EXPECT_NE(e.scene().FindByPath("Shelf/Pot"), nullptr) << workers << " workers";
        EXPECT_EQ(e.scene().FindByPath("Shelf/Jar"), nullptr) << workers << " workers";
        Put("Good", "jar.json", R"([{"name": "Jar"}])");
    }
}
