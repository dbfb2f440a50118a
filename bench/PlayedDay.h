#pragma once
// A day of the shipped game played by the autoplay bot (goods on sale, customers served through
// the input queue), and bare Box2D copies of the engine's world taken along such a day, for the
// benchmarks that compare the two.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "bench/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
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

// A copy of a Box2D world's bodies and fixtures (types, poses, velocities, masses, sleep
// states, shapes, filters) in a world of its own, without the engine's listener and filter.
// The copy's contacts are found before it is handed over (a step of no time), and the bodies
// then put back to the sleep states they had: otherwise every touching pair would begin
// touching at the copy's first step and wake its bodies, which the original never did.
inline std::unique_ptr<b2World> CopyWorld(b2World& from) {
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
            fd.filter = f->GetFilterData();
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

inline std::unique_ptr<b2World> CopyEngineWorld(engine::Engine& e) {
    return CopyWorld(e.GetModule<engine::PhysicsModule>()->world());
}

inline void StepBare(b2World& w) {
    w.Step(0.02f, engine::PhysicsModule::kVelocityIterations, engine::PhysicsModule::kPositionIterations);
}

inline int AwakeBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled();
    return n;
}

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
        _copies.push_back({CopyWorld(world), 0});
        long awake = 0, frames = 0;
        for (;;) {
            d.NextDayFrame();
            if (d.days != 2) break;  // the day ended and the next one began
            awake += AwakeBodies(world);
            bodies_max = std::max(bodies_max, world.GetBodyCount());
            ++frames;
            _copies.back().steps = static_cast<int>(steps() - at);
            if (_copies.back().steps >= every) {
                at = steps();
                _copies.push_back({CopyWorld(world), 0});
            }
        }
        if (_copies.back().steps == 0) _copies.pop_back();
        for (auto& c : _copies) day_steps += c.steps;
        awake_mean = frames ? static_cast<double>(awake) / static_cast<double>(frames) : 0;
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

    long day_steps = 0;      // the day's physics steps
    double awake_mean = 0;   // awake moving bodies in the engine's world, mean over the day's frames
    int bodies_max = 0;      // the most bodies the engine's world held at once

private:
    std::vector<Segment> _copies;
};

}  // namespace cwbench
