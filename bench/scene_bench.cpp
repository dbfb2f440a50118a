// Loading scene data: a 500-object scene file through the strict loader, and every scene of the
// shipped content: cold (empty sprite cache, every shape recipe rasterised), from the sprite disk
// cache in a fresh engine, and again in the same engine (sprites already in memory).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/Targets.h"
#include "engine/audio/ClipBake.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"

namespace {

class BenchPart : public engine::Component {
public:
    int index = 0;
    float weight = 0;
    std::string label;
    engine::GameObject* next = nullptr;
    engine::BoundEvent onPick;
    void Pick() {}
    static void Bind(engine::ClassBinder<BenchPart>& b) {
        b.field("index", &BenchPart::index).field("weight", &BenchPart::weight).field("label", &BenchPart::label)
            .field("next", &BenchPart::next).field("onPick", &BenchPart::onPick).method("Pick", &BenchPart::Pick);
    }
};
ENGINE_REGISTER_COMPONENT(BenchPart);

std::string Scene500() {
    std::string s = R"({"objects": [)";
    for (int g = 0; g < 50; ++g) {
        s += (g ? "," : "") + std::string(R"({"name": "Group)") + std::to_string(g) + R"(", "transform": {"position": [1, 2]}, "children": [)";
        for (int i = 0; i < 9; ++i) {
            std::string next = "Group" + std::to_string((g + 1) % 50);
            s += (i ? "," : "") + std::string(R"({"name": "Item)") + std::to_string(i) + R"(", "transform": {"position": [0.5, 1, 0], "scale": 1.5},
              "components": [{"type": "BenchPart", "index": )" + std::to_string(i) + R"(, "weight": 0.25, "label": "Конфета",
              "next": ")" + next + R"(", "onPick": [{"target": ")" + next + R"(", "method": "SetActive", "arg": true}]}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_LoadScene500Objects(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "cw-scene-bench";
    std::filesystem::create_directories(dir / "scenes" / "Big");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream(dir / "scenes" / "Big" / "scene.json") << Scene500();
    engine::EngineOptions o;
    o.contentDir = dir;
    engine::Engine e(o);
    for (auto _ : state) {
        if (!e.LoadNow("Big")) state.SkipWithError("the scene did not load");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);
CW_BENCH_TARGET_MS("BM_LoadScene500Objects", 10.0);

namespace fs = std::filesystem;

fs::path Content() { return fs::path(CW_SOURCE_DIR) / "content"; }

std::vector<std::string> BuildScenes() {
    std::ifstream in(Content() / "build.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto j = nlohmann::json::parse(ss.str(), nullptr, false, true);
    std::vector<std::string> names;
    if (j.is_object() && j.contains("scenes") && j["scenes"].is_array())
        for (const auto& n : j["scenes"])
            if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

// A sprite cache folder of this process, removed at exit.
struct CacheDir {
    fs::path dir = fs::temp_directory_path() / ("cw-bench-sprites-" + std::to_string(::getpid()));
    ~CacheDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Empty() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        Use();
    }
    void Use() { engine::SpriteCache::SetDirectory(dir); }
};
CacheDir gCache;

std::unique_ptr<engine::Engine> FreshEngine() {
    engine::EngineOptions o;
    o.contentDir = Content();
    o.analytics = false;
    return std::make_unique<engine::Engine>(o);
}

long MinorFaults() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// false once the row has failed: the timer must not be paused or resumed after that. Counts the
// page faults of the loads (the "faults" counter: a load's memory that the kernel had to map).
bool Load(benchmark::State& state, engine::Engine& e, const std::string& name, bool counted = true) {
    const long before = MinorFaults();
    const bool loaded = e.LoadNow(name);
    if (counted) {
        auto& faults = state.counters["faults"];
        faults.flags = benchmark::Counter::kAvgIterations;
        faults.value += static_cast<double>(MinorFaults() - before);
    }
    if (loaded) return true;
    state.SkipWithError("the scene did not load");
    return false;
}

// A first start: a fresh engine, an empty sprite cache, the sprites the build baked.
void BM_SceneLoadCold(benchmark::State& state, std::string name) {
    for (auto _ : state) {
        state.PauseTiming();
        gCache.Empty();
        auto e = FreshEngine();
        state.ResumeTiming();
        if (!Load(state, *e, name)) break;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

// A fresh engine, an empty sprite cache and nothing baked: every recipe rasterised and every
// sound synthesised (recipes edited since the build).
void BM_SceneLoadUnbaked(benchmark::State& state, std::string name) {
    engine::SpriteCache::SetBakedDirectory({});
    engine::BakedClips::SetDirectory({});
    for (auto _ : state) {
        state.PauseTiming();
        gCache.Empty();
        auto e = FreshEngine();
        state.ResumeTiming();
        if (!Load(state, *e, name)) break;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    engine::SpriteCache::ResetBakedDirectory();
    engine::BakedClips::ResetDirectory();
}

// A first start up to the scene's first frame drawn at 1280x720 in software: the load plus the
// pixels of the pictures that frame shows (made on first use).
void BM_SceneFirstFrameCold(benchmark::State& state, std::string name) {
    engine::Screen::SetSize(1280, 720);
    for (auto _ : state) {
        state.PauseTiming();
        gCache.Empty();
        auto e = FreshEngine();
        std::string error;
        if (!e->GetModule<engine::RenderModule>()->AttachSoftware(1280, 720, error)) state.SkipWithError(error.c_str());
        state.ResumeTiming();
        if (!Load(state, *e, name)) break;
        e->GetModule<engine::RenderModule>()->DrawFrame(false);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

// A fresh engine with the scene's sprites in the disk cache (a second run of the game).
void BM_SceneLoadCached(benchmark::State& state, std::string name) {
    gCache.Use();
    if (!Load(state, *FreshEngine(), name, false)) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = FreshEngine();
        state.ResumeTiming();
        if (!Load(state, *e, name)) break;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

// The same engine loading the scene again.
void BM_SceneLoadAgain(benchmark::State& state, std::string name) {
    gCache.Use();
    auto e = FreshEngine();
    if (!Load(state, *e, name, false)) return;
    for (auto _ : state)
        if (!Load(state, *e, name)) break;
}

constexpr int kColdRuns = 3, kCachedRuns = 10;

const bool kSceneBenchmarks = [] {
    for (const std::string& name : BuildScenes()) {
        benchmark::RegisterBenchmark(("BM_SceneLoadCold/" + name).c_str(), BM_SceneLoadCold, name)
            ->Unit(benchmark::kMillisecond)->Iterations(kColdRuns);
        benchmark::RegisterBenchmark(("BM_SceneFirstFrameCold/" + name).c_str(), BM_SceneFirstFrameCold, name)
            ->Unit(benchmark::kMillisecond)->Iterations(kColdRuns);
        benchmark::RegisterBenchmark(("BM_SceneLoadUnbaked/" + name).c_str(), BM_SceneLoadUnbaked, name)
            ->Unit(benchmark::kMillisecond)->Iterations(kColdRuns);
        benchmark::RegisterBenchmark(("BM_SceneLoadCached/" + name).c_str(), BM_SceneLoadCached, name)
            ->Unit(benchmark::kMillisecond)->Iterations(kCachedRuns);
        benchmark::RegisterBenchmark(("BM_SceneLoadAgain/" + name).c_str(), BM_SceneLoadAgain, name)
            ->Unit(benchmark::kMillisecond);
        // Fixed iteration counts are part of the reported name.
        cwbench::AddTarget("BM_SceneLoadCold/" + name + "/iterations:" + std::to_string(kColdRuns), 10.0);
        cwbench::AddTarget("BM_SceneLoadCached/" + name + "/iterations:" + std::to_string(kCachedRuns), 10.0);
        cwbench::AddTarget("BM_SceneLoadAgain/" + name, 10.0);
    }
    return true;
}();

}  // namespace
