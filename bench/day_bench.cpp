// The shipped day scene: loading each content scene, and the day's frame cost with customers
// coming and going, headless without drawing and with software drawing at 1280x720.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(CW_SOURCE_DIR) / "content"; }

// Warm: the scene's sprites are already rasterised (a scene loaded again in the same run).
void BM_LoadContentScene(benchmark::State& state, const char* name) {
    engine::EngineOptions o;
    o.contentDir = Content();
    o.analytics = false;
    engine::Engine e(o);
    if (!e.LoadNow(name)) state.SkipWithError("the scene did not load");
    for (auto _ : state)
        if (!e.LoadNow(name)) state.SkipWithError("the scene did not load");
}
BENCHMARK_CAPTURE(BM_LoadContentScene, emptymenu, "emptymenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadContentScene, Day, "Day")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadContentScene, EndDayScreen, "EndDayScreen")->Unit(benchmark::kMillisecond);

// Cold: the first load of a run, which rasterises every shape-recipe sprite of the scene.
void BM_LoadContentSceneCold(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        engine::EngineOptions o;
        o.contentDir = Content();
        o.analytics = false;
        engine::Engine e(o);
        if (!e.LoadNow(name)) state.SkipWithError("the scene did not load");
    }
}
BENCHMARK_CAPTURE(BM_LoadContentSceneCold, emptymenu, "emptymenu")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadContentSceneCold, Day, "Day")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadContentSceneCold, EndDayScreen, "EndDayScreen")->Unit(benchmark::kMillisecond)->Iterations(3);

// A running day on day 5 (no rating prompt), a second in, with the first customer on the way.
struct RunningDay {
    std::unique_ptr<engine::Engine> engine;
    explicit RunningDay(bool draw) {
        engine::EngineOptions o;
        o.contentDir = Content();
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        if (!engine->LoadNow("Day")) std::abort();
        std::string error;
        if (draw && !engine->GetModule<engine::RenderModule>()->AttachSoftware(1280, 720, error)) std::abort();
        for (int i = 0; i < 5; ++i) engine->Tick(1.0 / 60);
        for (auto& root : engine->scene().roots())
            if (auto* day = root->GetComponentInChildren<DayLogic>()) day->StartDay();
        for (int i = 0; i < 60; ++i) engine->Tick(1.0 / 60);
    }
};

void BM_DayFrameHeadless(benchmark::State& state) {
    RunningDay d(false);
    for (auto _ : state) d.engine->Tick(1.0 / 60);
}
BENCHMARK(BM_DayFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_DayFrameSoftwareDrawn(benchmark::State& state) {
    RunningDay d(true);
    for (auto _ : state) d.engine->Tick(1.0 / 60);
}
BENCHMARK(BM_DayFrameSoftwareDrawn)->Unit(benchmark::kMillisecond);
CW_BENCH_TARGET_MS("BM_DayFrameHeadless", 0.1);
CW_BENCH_TARGET_MS("BM_DayFrameSoftwareDrawn", 4.0);

}  // namespace
