// The shipped day scene: loading each content scene, and the frame cost of a day the bot plays
// (goods on sale, customers served), headless and drawn in software at 1280x720.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/PlayedDay.h"
#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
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

// A played day's frame headless: Engine::Tick alone (the bot's input already queued), only
// frames inside an open day; the end-of-day screen and the scene loads are left out.
void BM_DayFrameHeadless(benchmark::State& state) {
    cwbench::PlayedDay d(false);
    d.Play(300);  // the first customers are in
    for (auto _ : state) state.SetIterationTime(d.NextDayFrame().tick);
    state.counters["days"] = d.days;
}
BENCHMARK(BM_DayFrameHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frames with the bot's own work (reading the scene, queueing input) included;
// `allocs`: operator new calls per frame.
void BM_DayFrameWithBot(benchmark::State& state) {
    cwbench::PlayedDay d(false);
    d.Play(300);
    double bot = 0;
    long frames = 0;
    unsigned long allocations = 0;
    for (auto _ : state) {
        const auto c = d.NextDayFrame();
        bot += c.frame - c.tick;
        allocations += c.allocations;
        ++frames;
        state.SetIterationTime(c.frame);
    }
    state.counters["bot_us"] = frames ? bot * 1e6 / static_cast<double>(frames) : 0;
    // Heap allocations of a whole frame (the bot's and the tick's).
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_DayFrameWithBot)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare Box2D step of the same bodies: the engine's world copied every second of a played day,
// each copy stepped alone for the steps until the next copy; one step per iteration, cycling
// through the day's steps (`awake`: awake moving bodies, the engine's mean over the day).
void BM_BareBox2DDayStep(benchmark::State& state) {
    const cwbench::DayWorlds day;
    auto worlds = day.Fresh();
    std::size_t seg = 0;
    int left = worlds.empty() ? 0 : worlds[0].steps;
    for (auto _ : state) {
        if (left == 0) {
            if (++seg == worlds.size()) {
                state.PauseTiming();
                worlds = day.Fresh();
                seg = 0;
                state.ResumeTiming();
            }
            left = worlds[seg].steps;
        }
        cwbench::StepBare(*worlds[seg].world);
        --left;
    }
    state.counters["day_steps"] = static_cast<double>(day.day_steps);
    state.counters["awake"] = day.awake_mean;
    state.counters["bodies_max"] = day.bodies_max;
    // Means over the day, the engine's world against the copies: a copy that made pairs the
    // engine filters out would show more contacts than the engine's.
    const auto bare = day.BareLoad();
    state.counters["contacts"] = day.engine_load.Mean(day.engine_load.contacts);
    state.counters["bare_contacts"] = bare.Mean(bare.contacts);
    state.counters["solved"] = day.engine_load.Mean(day.engine_load.solved);
    state.counters["bare_solved"] = bare.Mean(bare.solved);
    state.counters["bare_awake"] = bare.Mean(bare.awake);
}
BENCHMARK(BM_BareBox2DDayStep)->Unit(benchmark::kMicrosecond);

// A played day drawn at 1280x720 on the software surface; p99_ms is the 99th percentile frame.
void BM_DayFrameSoftwareDrawn(benchmark::State& state) {
    cwbench::PlayedDay d(true);
    d.Play(300);
    std::vector<double> samples;
    for (auto _ : state) {
        const double t = d.NextDayFrame().tick;
        samples.push_back(t);
        state.SetIterationTime(t);
    }
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * 1e3;
    }
}
BENCHMARK(BM_DayFrameSoftwareDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);
CW_BENCH_RATIO("BM_DayFrameHeadless", "BM_BareBox2DDayStep", 2.5);
CW_BENCH_TARGET_MS("BM_DayFrameSoftwareDrawn", 2.0);
CW_BENCH_COUNTER_MAX("BM_DayFrameSoftwareDrawn", "p99_ms", 4.0);

}  // namespace
