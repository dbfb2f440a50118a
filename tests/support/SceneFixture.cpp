/*
 * Gives each test its own temporary folder and a headless engine on top of it. SetUp resets the
 * process, makes the folder and builds the engine through RestartEngine; the load, step, click and
 * find helpers then act on that engine. TearDown undoes this in reverse.
 */
#include "tests/support/SceneFixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/ui/Text.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ProcessState.h"

namespace cwtest {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart and the counter separates folders within
    // one: process 4711 gets cw-test-4711-0, then cw-test-4711-1.
    _path = std::filesystem::temp_directory_path() /
            ("cw-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void SceneFixture::SetUp() {
    ResetProcessState();
    data = std::make_unique<TempDir>();
    if (contentDir.empty()) contentDir = std::filesystem::path(CW_SOURCE_DIR) / "content";
    RestartEngine();
}

void SceneFixture::RestartEngine() {
    // The old engine goes before the new one is built, so two never share the data folder. Objects
    // and device pointers taken earlier are stale afterwards.
    engine.reset();
    engine::EngineOptions o;
    o.contentDir = contentDir;
    o.dataDir = data->path();
    o.seed = seed;
    o.headless = true;
    engine = std::make_unique<engine::Engine>(o);
    auto d = std::make_unique<engine::TestDevice>();
    // Taken before the move, which leaves d empty.
    device = d.get();
    engine->SetDevice(std::move(d));
}

void SceneFixture::TearDown() {
    // The engine must go before its data folder and before the reset, which expects no current
    // engine.
    engine.reset();
    data.reset();
    ResetProcessState();
}

void SceneFixture::LoadScene(const std::string& json, const std::string& name) {
    std::vector<std::string> errors;
    bool ok = engine->LoadFromText(name, json, &errors);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    ASSERT_TRUE(ok) << all;
}

std::vector<std::string> SceneFixture::LoadSceneErrors(const std::string& json, const std::string& name) {
    std::vector<std::string> errors;
    engine->LoadFromText(name, json, &errors);
    return errors;
}

void SceneFixture::LoadContentScene(const std::string& name) {
    std::vector<std::string> errors;
    bool ok = engine->LoadNow(name, &errors);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    ASSERT_TRUE(ok) << all;
}

void SceneFixture::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine->Tick(dt);
}

void SceneFixture::StepSeconds(double seconds, double dt) {
    // Rounds to the nearest frame: 0.33 s at 1/60 is 19.8, so 20 frames.
    int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(frames, dt);
}

bool SceneFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    // Truncates, unlike StepSeconds: 0.33 s gives 19 frames.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        StepFrames(1);
    }
    // Checks the result of the last step; with zero frames this is the only check.
    return done();
}

void SceneFixture::ClickOn(const std::string& path) {
    SCOPED_TRACE(path);
    ClickOn(Find(path));
}

void SceneFixture::ClickOn(const engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is not shown";
    InputDriver(*engine).Click(InputDriver::CentreOf(*o));
}

std::string SceneFixture::Shown(const std::string& textPath) const { return Get<engine::Text>(textPath)->text(); }

engine::GameObject* SceneFixture::Find(const std::string& path) const {
    // The scene wins when both trees hold the path.
    if (auto* o = engine->scene().FindByPath(path)) return o;
    return engine->persistentRoot().FindByPath(path);
}

}  // namespace cwtest
