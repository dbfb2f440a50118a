#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"

namespace cwtest {

// A temporary data folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Writes the bytes to the file, making its folders first.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Loads a scene (a content scene or one written for the test), steps it by frames or seconds
// and reads its objects. Seeded random, a test device with a settable clock, a temporary data
// folder with a real store. Process-wide values are reset before and after each test
// (ResetProcessState).
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Recreates the engine (for example to reopen the store of the same data folder).
    void RestartEngine();

    // Loads scene data given as text; fails the test on load errors.
    void LoadScene(const std::string& json, const std::string& name = "Test");
    // Loads and returns the errors (empty when the scene loaded).
    std::vector<std::string> LoadSceneErrors(const std::string& json, const std::string& name = "Test");
    void LoadContentScene(const std::string& name);

    void StepFrames(int frames, double dt = 1.0 / 60.0);
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);
    // Steps frames until `done` holds; false when it did not within the seconds.
    bool StepUntil(const std::function<bool()>& done, double seconds);

    // Clicks the centre of the interface element through the input driver (a press and a
    // release, a frame each); fails the test when it is missing or not shown.
    void ClickOn(const std::string& path);
    void ClickOn(const engine::GameObject* o);

    engine::GameObject* Find(const std::string& path) const;
    template <class T> T* Get(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The text of the Text component at the path.
    std::string Shown(const std::string& textPath) const;

    std::uint32_t seed = 12345;
    std::filesystem::path contentDir;   // defaults to the project's content/
    std::unique_ptr<TempDir> data;
    std::unique_ptr<engine::Engine> engine;
    engine::TestDevice* device = nullptr;
};

}  // namespace cwtest
