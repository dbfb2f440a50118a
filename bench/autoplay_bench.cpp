// One full day (120 s of game time) of the shipped day scene played by the autoplay bot,
// headless and without drawing, in simulated days per second; and how the run's cost compares
// with the cost of its physics steps alone (timed between two modules that bracket the physics
// module at its frame point).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/autoplay/AutoplaySession.h"
#include "bench/PlayedDay.h"
#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "game/progress/Menu.h"
#include "game/progress/SaveStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Physics time of the engines while timing is on: the modules ordered just before and just
// after the physics module (order 10) note when its physics step begins and ends.
bool g_timing = false;
Clock::time_point g_stepStart;
double g_physicsSeconds = 0;

class PhysicsStepStart : public engine::EngineModule {
public:
    void OnFramePoint(engine::FramePoint p) override {
        if (g_timing && p == engine::FramePoint::PhysicsStep) g_stepStart = Clock::now();
    }
};
class PhysicsStepEnd : public engine::EngineModule {
public:
    void OnFramePoint(engine::FramePoint p) override {
        if (g_timing && p == engine::FramePoint::PhysicsStep)
            g_physicsSeconds += std::chrono::duration<double>(Clock::now() - g_stepStart).count();
    }
};
const bool kBracket = (engine::Engine::RegisterModuleFactory(9, [](engine::Engine&) { return std::make_unique<PhysicsStepStart>(); }),
                       engine::Engine::RegisterModuleFactory(11, [](engine::Engine&) { return std::make_unique<PhysicsStepEnd>(); }), true);

void BM_AutoplayDay(benchmark::State& state) {
    engine::Screen::SetSize(1280, 720);
    engine::EngineOptions o;
    o.contentDir = std::filesystem::path(CW_SOURCE_DIR) / "content";
    o.analytics = false;
    o.seed = 5;
    engine::Engine e(o);
    Menu::SetDefaultPPs();  // the goods on sale, as the menu writes them at the first start
    // A first day rasterises the sprites of the day scene, of the goods and of the end-of-day
    // screen; the days measured find them ready.
    auto playDay = [&](app::autoplay::AutoplaySession& session) {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        if (!e.LoadNow("Day")) return false;
        while (!session.done()) session.Frame(1.0 / 60.0);
        return !session.stuck() && session.days().size() == 1;
    };
    app::autoplay::AutoplayOptions ao;
    ao.days = 1;
    ao.seed = 5;
    {
        app::autoplay::AutoplaySession warm(e, ao);
        if (!playDay(warm)) return state.SkipWithError("the bot did not finish the day");
    }
    double physics = 0, total = 0, ticks = 0;
    long long days = 0, frames = 0;
    for (auto _ : state) {
        app::autoplay::AutoplaySession session(e, ao);
        const auto t0 = Clock::now();
        g_physicsSeconds = 0;
        g_timing = true;
        const bool played = playDay(session);
        g_timing = false;
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        physics += g_physicsSeconds;
        ticks += session.tickMs() / 1000;
        frames += session.frames();
        if (!played) return state.SkipWithError("the bot did not finish the day");
        ++days;
    }
    state.counters["days_per_s"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
    state.counters["run_over_physics"] = physics > 0 ? total / physics : 0;
    state.counters["physics_ms_per_day"] = days ? physics * 1000 / days : 0;
    state.counters["frames_per_day"] = days ? static_cast<double>(frames) / days : 0;
    state.counters["tick_share"] = total > 0 ? ticks / total : 0;  // the rest: the bot and the scene load
}
BENCHMARK(BM_AutoplayDay)->Unit(benchmark::kMillisecond);

// The bare Box2D stepping of a day's bodies: the engine's world copied every second of a played
// day, each copy stepped alone for the steps the engine took until the next copy (the day's
// steps in all, about 6,000 of 1/50 s).
void BM_BareBox2DDay(benchmark::State& state) {
    const cwbench::DayWorlds day;
    for (auto _ : state) {
        state.PauseTiming();
        auto worlds = day.Fresh();
        state.ResumeTiming();
        for (auto& w : worlds)
            for (int i = 0; i < w.steps; ++i) cwbench::StepBare(*w.world);
        state.PauseTiming();
        worlds.clear();
        state.ResumeTiming();
    }
    state.counters["day_steps"] = static_cast<double>(day.day_steps);
    state.counters["segments"] = static_cast<double>(day.segments());
}
BENCHMARK(BM_BareBox2DDay)->Unit(benchmark::kMillisecond);

}  // namespace

// At least 20 simulated days per second, and a day at most 4x its bare Box2D stepping.
CW_BENCH_TARGET_MS("BM_AutoplayDay", 50.0);
CW_BENCH_RATIO("BM_AutoplayDay", "BM_BareBox2DDay", 4.0);
