// The engine's physics step (transform sync, Box2D, write-back, trigger callbacks) through
// Engine::Tick against the same bodies stepped in a bare b2World. 100 circles fall into a box
// over 10 sensor areas and are dropped again every 150 steps, so both runs see the same mix of
// falling, piling and resting; the "Resting" rows drop them once and time the settled pile.
// Both count the sensors' enters, stays and exits: the engine through its trigger callbacks, the
// bare world through a contact listener and a walk over its touching sensor contacts.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdint>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kCircles = 100;
constexpr int kSensors = 10;
constexpr float kRadius = 0.25f;
constexpr float kDt = 0.02f;
constexpr int kCycle = 150;  // steps between drops
constexpr int kSettle = 600;    // untimed steps before the resting rows, at least
constexpr int kSettleMax = 6000;  // and more until every body sleeps, up to this many

engine::Vec2 Spawn(int i) {
    int col = i % 10, row = i / 10;
    return {-4.5f + col + (row % 2) * 0.1f, 3.0f + 0.6f * row};
}

struct Box {
    engine::Vec2 centre, size;
    bool sensor;
};

std::vector<Box> Layout() {
    std::vector<Box> boxes = {{{0, -0.5f}, {12, 1}, false}, {{-6.5f, 5}, {1, 12}, false}, {{6.5f, 5}, {1, 12}, false}};
    for (int i = 0; i < kSensors; ++i) boxes.push_back({{-5.4f + 1.2f * i, 1}, {1.2f, 2}, true});
    return boxes;
}

}  // namespace

// Counts the trigger callbacks a sensor area gets.
class PhysicsBenchCounter : public engine::Component {
public:
    long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++stays; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++exits; }
    static void Bind(engine::ClassBinder<PhysicsBenchCounter>&) {}
};
ENGINE_REGISTER_COMPONENT(PhysicsBenchCounter);

namespace {

// The timed steps, kept out of line so a profiler can collect them alone
// (valgrind --tool=callgrind --toggle-collect='*TimedEngineStep*').
[[gnu::noinline]] void TimedEngineStep(engine::Engine& eng) { eng.Tick(kDt); }
[[gnu::noinline]] void TimedBareStep(b2World& world);

// resting: the bodies are dropped once and settle before the timing starts, as goods lie on the
// counter; else they are dropped again every kCycle steps.
void EnginePhysicsStep(benchmark::State& state, bool resting) {
    engine::EngineOptions options;
    options.analytics = false;
    auto eng = std::make_unique<engine::Engine>(options);
    std::vector<PhysicsBenchCounter*> counters;
    for (const Box& b : Layout()) {
        auto* obj = engine::GameObject::Create(b.sensor ? "Sensor" : "Wall");
        obj->transform().position({b.centre.x, b.centre.y, 0});
        auto* c = obj->AddComponent<engine::BoxCollider2D>();
        c->size(b.size);
        c->isTrigger(b.sensor);
        if (b.sensor) counters.push_back(obj->AddComponent<PhysicsBenchCounter>());
    }
    std::vector<engine::Rigidbody2D*> bodies;
    for (int i = 0; i < kCircles; ++i) {
        auto* obj = engine::GameObject::Create("Circle");
        engine::Vec2 p = Spawn(i);
        obj->transform().position({p.x, p.y, 0});
        bodies.push_back(obj->AddComponent<engine::Rigidbody2D>());
        obj->AddComponent<engine::CircleCollider2D>()->radius(kRadius);
    }
    long step = 0;
    auto anyAwake = [&] {
        for (auto* rb : bodies)
            if (!rb->IsSleeping()) return true;
        return false;
    };
    if (resting)
        for (; step < kSettleMax && (step < kSettle || anyAwake()); ++step) eng->Tick(kDt);
    if (resting && anyAwake()) {
        state.SkipWithError("the pile never fell asleep");
        return;
    }
    for (auto _ : state) {
        if (!resting && step % kCycle == 0)
            for (int i = 0; i < kCircles; ++i) {
                engine::Vec2 p = Spawn(i);
                bodies[i]->transform().position({p.x, p.y, 0});
                bodies[i]->transform().rotation(0);
                bodies[i]->velocity({0, 0});
                bodies[i]->angularVelocity(0);
            }
        TimedEngineStep(*eng);
        ++step;
    }
    long enters = 0, stays = 0;
    for (auto* c : counters) enters += c->enters, stays += c->stays;
    if (step >= kCycle && (enters == 0 || stays == 0)) state.SkipWithError("the sensors saw nothing");
    long awake = 0;
    for (auto* rb : bodies) awake += !rb->IsSleeping();
    state.counters["awake"] = static_cast<double>(awake);
    state.counters["stays/step"] = benchmark::Counter(static_cast<double>(stays) / static_cast<double>(step));
    state.counters["steps"] = static_cast<double>(eng->time().physicsSteps);
    state.counters["contacts"] = static_cast<double>(eng->GetModule<engine::PhysicsModule>()->world().GetContactCount());
}
void BM_EnginePhysicsStep(benchmark::State& state) { EnginePhysicsStep(state, false); }
void BM_EnginePhysicsStepResting(benchmark::State& state) { EnginePhysicsStep(state, true); }
BENCHMARK(BM_EnginePhysicsStep);
BENCHMARK(BM_EnginePhysicsStepResting);

// What a program on bare Box2D does for the same trigger callbacks: a contact listener counts
// the sensors' enters and exits, and each step walks the touching sensor contacts for the
// stays, one count per overlapping pair as the engine's counters get.
struct BareSensorCounter {
    long enters = 0, stays = 0, exits = 0;
};
class BareSensorListener : public b2ContactListener {
public:
    static BareSensorCounter* SensorOf(b2Contact* c) {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (f->IsSensor()) return reinterpret_cast<BareSensorCounter*>(f->GetUserData().pointer);
        return nullptr;
    }
    void BeginContact(b2Contact* c) override {
        if (auto* s = SensorOf(c)) ++s->enters;
    }
    void EndContact(b2Contact* c) override {
        if (auto* s = SensorOf(c)) ++s->exits;
    }
    static void DeliverStays(b2World& world) {
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching())
                if (auto* s = SensorOf(c)) ++s->stays;
    }
};

void TimedBareStep(b2World& world) {
    world.Step(kDt, 8, 3);
    BareSensorListener::DeliverStays(world);
}

void BareBox2DStep(benchmark::State& state, bool resting) {
    b2World world(b2Vec2(0, -9.81f));
    BareSensorListener listener;
    world.SetContactListener(&listener);
    std::vector<BareSensorCounter> counters(kSensors);
    int sensor = 0;
    for (const Box& b : Layout()) {
        b2BodyDef bd;
        bd.position.Set(b.centre.x, b.centre.y);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x / 2, b.size.y / 2);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        fd.isSensor = b.sensor;
        if (b.sensor) fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&counters[sensor++]);
        body->CreateFixture(&fd);
    }
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kCircles; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        engine::Vec2 p = Spawn(i);
        bd.position.Set(p.x, p.y);
        bd.angularDamping = 0.05f;  // the Rigidbody2D default
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
        b2MassData md{1.0f, b2Vec2(0, 0), 0.5f * kRadius * kRadius};  // mass 1, as the engine's default
        body->SetMassData(&md);
        bodies.push_back(body);
    }
    long step = 0;
    auto anyAwake = [&] {
        for (auto* b : bodies)
            if (b->IsAwake()) return true;
        return false;
    };
    if (resting)
        for (; step < kSettleMax && (step < kSettle || anyAwake()); ++step) {
            world.Step(kDt, 8, 3);
            BareSensorListener::DeliverStays(world);
        }
    if (resting && anyAwake()) {
        state.SkipWithError("the pile never fell asleep");
        return;
    }
    for (auto _ : state) {
        if (!resting && step % kCycle == 0)
            for (int i = 0; i < kCircles; ++i) {
                engine::Vec2 p = Spawn(i);
                bodies[i]->SetTransform(b2Vec2(p.x, p.y), 0);
                bodies[i]->SetLinearVelocity(b2Vec2(0, 0));
                bodies[i]->SetAngularVelocity(0);
                bodies[i]->SetAwake(true);
            }
        TimedBareStep(world);
        ++step;
    }
    benchmark::DoNotOptimize(bodies[0]->GetPosition());
    long enters = 0, stays = 0;
    for (const auto& c : counters) enters += c.enters, stays += c.stays;
    if (step >= kCycle && (enters == 0 || stays == 0)) state.SkipWithError("the sensors saw nothing");
    state.counters["stays/step"] = benchmark::Counter(static_cast<double>(stays) / static_cast<double>(step));
    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
    long awake = 0;
    for (auto* b : bodies) awake += b->IsAwake();
    state.counters["awake"] = static_cast<double>(awake);
}
void BM_BareBox2DStep(benchmark::State& state) { BareBox2DStep(state, false); }
void BM_BareBox2DStepResting(benchmark::State& state) { BareBox2DStep(state, true); }
BENCHMARK(BM_BareBox2DStep);
BENCHMARK(BM_BareBox2DStepResting);

}  // namespace

#include "bench/Targets.h"
CW_BENCH_RATIO("BM_EnginePhysicsStep", "BM_BareBox2DStep", 1.3);
CW_BENCH_RATIO("BM_EnginePhysicsStepResting", "BM_BareBox2DStepResting", 1.3);
