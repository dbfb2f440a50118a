// The tween module's per-frame cost with 1,000 running move tweens, and whole frames with and
// without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine with `count` objects (roots, or children of one moved parent), each with an
// endless ping-pong move so that every update has `count` running tweens.
struct World {
    std::unique_ptr<engine::Engine> engine;
    engine::TweenModule* module = nullptr;

    World(int count, bool tweens, bool children) {
        engine::EngineOptions o;
        o.headless = true;
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        module = engine->GetModule<engine::TweenModule>();
        engine::Transform* parent = nullptr;
        if (children) {
            parent = &engine::GameObject::Create("Parent")->transform();
            parent->localPosition({3, 1, 0});
            parent->localRotation(15);
            parent->localScale({2, 2, 1});
        }
        for (int i = 0; i < count; ++i) {
            engine::GameObject* obj = engine::GameObject::Create("Mover" + std::to_string(i), parent);
            auto x = static_cast<float>(i % 40);
            obj->transform().localPosition({x, 0, 0});
            if (tweens)
                engine::Tweens::Move(&obj->transform(), {x, 10, 0}, 2).Loops(-1, engine::Loop::PingPong);
        }
    }
};

void UpdateModule(benchmark::State& state, bool children) {
    World w(1000, true, children);
    if (!w.module) {
        state.SkipWithError("no tween module");
        return;
    }
    w.module->Update(kFrame, kFrame);  // the first update takes the start values
    for (auto _ : state) w.module->Update(kFrame, kFrame);
    if (w.module->activeCount() != 1000) state.SkipWithError("tweens ended during the run");
    state.counters["tweens"] = static_cast<double>(w.module->activeCount());
}

// Module update alone (what FramePoint::Tweens runs), 1,000 root objects.
void BM_Update1000Tweens(benchmark::State& state) { UpdateModule(state, false); }
BENCHMARK(BM_Update1000Tweens)->Unit(benchmark::kMicrosecond);

// The same with the objects under a scaled, rotated parent (world positions through the parent).
void BM_Update1000ChildTweens(benchmark::State& state) { UpdateModule(state, true); }
BENCHMARK(BM_Update1000ChildTweens)->Unit(benchmark::kMicrosecond);

void Ticks(benchmark::State& state, bool tweens) {
    World w(1000, tweens, false);
    w.engine->Tick(kFrame);
    for (auto _ : state) w.engine->Tick(kFrame);
    if (w.module && w.module->activeCount() != (tweens ? 1000u : 0u)) state.SkipWithError("unexpected tween count");
}

// Engine::Tick of a scene of 1,000 component-less objects, all tweened / none tweened.
void BM_Tick1000Tweens(benchmark::State& state) { Ticks(state, true); }
BENCHMARK(BM_Tick1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_Tick1000ObjectsNoTweens(benchmark::State& state) { Ticks(state, false); }
BENCHMARK(BM_Tick1000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "bench/Targets.h"
CW_BENCH_TARGET_MS("BM_Update1000Tweens", 0.1);
