#pragma once
// A day of the shipped game played by the autoplay bot (goods on sale, customers served through
// the input queue), and bare Box2D copies of the engine's world taken along such a day, for the
// benchmarks that compare the two.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "bench/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Renderer.h"
#include "game/progress/Menu.h"
#include "game/progress/SaveStore.h"

namespace cwbench {

class PlayedDay {
public:
    // Day 5 (bandits among the customers, no rating prompt); drawn at 1280x720 in software
    // when draw is set.
    explicit PlayedDay(bool draw) {
        engine::Screen::SetSize(1280, 720);
        engine::EngineOptions o;
        o.contentDir = std::filesystem::path(CW_SOURCE_DIR) / "content";
        o.analytics = false;
        o.seed = 5;
        engine = std::make_unique<engine::Engine>(o);
        Menu::SetDefaultPPs();  // the goods on sale, as the menu writes them at the first start
        Restart();
        std::string error;
        if (draw && !engine->GetModule<engine::RenderModule>()->AttachSoftware(1280, 720, error)) std::abort();
    }

    // A new day scene with a new bot.
    void Restart() {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        app::autoplay::AutoplayOptions ao;
        ao.days = 1;
        ao.seed = 5;
        session = std::make_unique<app::autoplay::AutoplaySession>(*engine, ao);
        if (!engine->LoadNow("Day")) std::abort();
        ++days;
    }

    struct Cost {
        double tick;   // seconds inside Engine::Tick
        double frame;  // seconds of the whole frame: the bot and the tick
        unsigned long allocations;  // operator new calls of the whole frame
    };
    // Plays frames until one runs wholly inside an open day (neither a scene load nor the
    // end-of-day screen), starting a new day when one ends; returns that frame's cost.
    Cost NextDayFrame() {
        using Clock = std::chrono::steady_clock;
        for (;;) {
            if (session->done() || session->stuck() || engine->scene().name() != "Day") Restart();
            const engine::Scene* before = &engine->scene();
            const double tickMs = session->tickMs();
            const unsigned long allocations = Allocations();
            const auto t0 = Clock::now();
            session->Frame(1.0 / 60.0);
            const double whole = std::chrono::duration<double>(Clock::now() - t0).count();
            if (&engine->scene() == before && !session->done())
                return {(session->tickMs() - tickMs) / 1000, whole, Allocations() - allocations};
        }
    }

    // Plays on until `frames` day frames have passed.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) NextDayFrame();
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::autoplay::AutoplaySession> session;
    int days = 0;
};

// The filter a copied fixture gets in place of the engine's layer test: for fixtures of the
// engine's world, made from their collider's layer and the layer matrix; for a copy's fixtures,
// the filter they already carry.
using CopyFilter = std::function<b2Filter(b2Fixture&)>;

// A copy of a Box2D world's bodies and fixtures (types, poses, velocities, masses, sleep
// states, shapes, filters) in a world of its own, without the engine's listener and filter.
// The copy's contacts are found before it is handed over (a step of no time), and the bodies
// then put back to the sleep states they had: otherwise every touching pair would begin
// touching at the copy's first step and wake its bodies, which the original never did.
inline std::unique_ptr<b2World> CopyWorld(b2World& from, const CopyFilter& filter = {}) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    std::vector<std::pair<b2Body*, bool>> awake;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef bd;
        bd.type = b->GetType();
        bd.position = b->GetPosition();
        bd.angle = b->GetAngle();
        bd.linearVelocity = b->GetLinearVelocity();
        bd.angularVelocity = b->GetAngularVelocity();
        bd.linearDamping = b->GetLinearDamping();
        bd.angularDamping = b->GetAngularDamping();
        bd.allowSleep = b->IsSleepingAllowed();
        bd.awake = b->IsAwake();
        bd.fixedRotation = b->IsFixedRotation();
        bd.bullet = b->IsBullet();
        bd.enabled = b->IsEnabled();
        bd.gravityScale = b->GetGravityScale();
        b2Body* copy = to->CreateBody(&bd);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = filter ? filter(*f) : f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (bd.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
        copy->SetAwake(b->IsAwake());
        awake.emplace_back(copy, b->IsAwake());
    }
    to->Step(0, engine::PhysicsModule::kVelocityIterations, engine::PhysicsModule::kPositionIterations);
    for (auto [body, on] : awake)
        if (body->IsAwake() != on) body->SetAwake(on);
    return to;
}

// Box2D's own category and mask bits standing for the engine's layer test
// (PhysicsModule::ShouldCollide): a fixture's category is its collider's layer, its mask the
// layers that layer collides with, so the copy makes the same pairs without a callback. Aborts
// on a layer the 16 bits cannot hold.
inline b2Filter LayerFilter(engine::PhysicsModule& physics, b2Fixture& f) {
    b2Filter out;
    const auto* c = reinterpret_cast<const engine::Collider2D*>(f.GetUserData().pointer);
    if (!c) return out;  // the engine lets such a fixture touch everything
    const int layer = c->builtLayer();
    if (layer < 0 || layer >= 16) std::abort();
    out.categoryBits = static_cast<std::uint16_t>(1u << layer);
    out.maskBits = 0;
    for (int other = 0; other < 16; ++other)
        if (physics.LayersCollide(layer, other)) out.maskBits |= static_cast<std::uint16_t>(1u << other);
    return out;
}

inline std::unique_ptr<b2World> CopyEngineWorld(engine::Engine& e) {
    auto& physics = *e.GetModule<engine::PhysicsModule>();
    return CopyWorld(physics.world(), [&](b2Fixture& f) { return LayerFilter(physics, f); });
}

inline void StepBare(b2World& w) {
    w.Step(0.02f, engine::PhysicsModule::kVelocityIterations, engine::PhysicsModule::kPositionIterations);
}

inline int AwakeBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled();
    return n;
}

// What a world has to work on at one moment, summed over samples: awake moving bodies, the
// contacts the broad phase made, and the touching ones between solid shapes with an awake
// moving body on one side (those the solver takes; a pair at rest keeps its old flag).
struct WorldLoad {
    long samples = 0, awake = 0, contacts = 0, solved = 0;

    void Add(b2World& w) {
        ++samples;
        awake += AwakeBodies(w);
        contacts += w.GetContactCount();
        const auto moving = [](const b2Body* b) { return b->GetType() != b2_staticBody && b->IsAwake(); };
        for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
            solved += c->IsTouching() && c->IsEnabled() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor() &&
                      (moving(c->GetFixtureA()->GetBody()) || moving(c->GetFixtureB()->GetBody()));
    }
    double Mean(long sum) const { return samples ? static_cast<double>(sum) / static_cast<double>(samples) : 0; }
};

// The physics of one whole played day as bare Box2D work: the engine's world copied every
// `every` physics steps of the day (poses, velocities, awake states, the bodies that exist then),
// each copy to be stepped alone for the steps the engine took until the next copy. The steps of
// all segments add up to the day's steps, from its first frame to the settlement.
class DayWorlds {
public:
    explicit DayWorlds(int every = 50) {
        PlayedDay d(false);
        while (d.days == 1) d.NextDayFrame();  // a first day warms the sprites; the next is recorded
        auto& e = *d.engine;
        auto& world = e.GetModule<engine::PhysicsModule>()->world();
        const auto steps = [&] { return e.time().physicsSteps; };
        std::uint64_t at = steps();
        _copies.push_back({CopyEngineWorld(e), 0});
        for (;;) {
            d.NextDayFrame();
            if (d.days != 2) break;  // the day ended and the next one began
            engine_load.Add(world);
            bodies_max = std::max(bodies_max, world.GetBodyCount());
            _copies.back().steps = static_cast<int>(steps() - at);
            if (_copies.back().steps >= every) {
                at = steps();
                _copies.push_back({CopyEngineWorld(e), 0});
            }
        }
        if (_copies.back().steps == 0) _copies.pop_back();
        for (auto& c : _copies) day_steps += c.steps;
        awake_mean = engine_load.Mean(engine_load.awake);
    }

    struct Segment {
        std::unique_ptr<b2World> world;
        int steps;
    };
    // Fresh copies of the recorded worlds, to be stepped (stepping changes them).
    std::vector<Segment> Fresh() const {
        std::vector<Segment> out;
        out.reserve(_copies.size());
        for (const auto& c : _copies) out.push_back({CopyWorld(*c.world), c.steps});
        return out;
    }
    std::size_t segments() const { return _copies.size(); }
    // The copies' load, sampled after each of their steps over the whole day.
    WorldLoad BareLoad() const {
        WorldLoad load;
        for (auto& seg : Fresh())
            for (int i = 0; i < seg.steps; ++i) {
                StepBare(*seg.world);
                load.Add(*seg.world);
            }
        return load;
    }

    long day_steps = 0;      // the day's physics steps
    double awake_mean = 0;   // awake moving bodies in the engine's world, mean over the day's frames
    int bodies_max = 0;      // the most bodies the engine's world held at once
    WorldLoad engine_load;   // the engine's world, sampled after each of the day's frames

private:
    std::vector<Segment> _copies;
};

}  // namespace cwbench
