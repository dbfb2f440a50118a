#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The 2D physics of one engine: a Box2D world stepped at every FramePoint::PhysicsStep with the
// fixed time step, synchronised with the transforms, and the trigger and collision callbacks.
// Contract in docs/physics.md.
class PhysicsModule : public EngineModule, private b2ContactListener, private b2ContactFilter {
public:
    static constexpr int kOrder = 10;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    // The module of the current engine (null without an engine).
    static PhysicsModule* Current();

    void OnFramePoint(FramePoint point) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnSceneLoaded(Scene& scene) override;

    // One step: transforms into bodies, the simulation, bodies into transforms, callbacks.
    void Step(float dt);
    // Moved transforms, scales and layers into the world (done before every step and query).
    void SyncTransforms();

    Vec2 gravity() const;
    void gravity(Vec2 value);

    // Layer collision matrix (layers 0..31).
    bool LayersCollide(int a, int b) const;
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // Applies {"ignore": [["LayerA", "LayerB"], [3, 4], ...]} on top of the current matrix; names
    // come from the build's layers. Broken entries are skipped and reported.
    bool ApplyCollisionSettings(const nlohmann::json& physics, std::vector<std::string>& errors);

    // Queries (triggers included). layerMask: bit n selects layer n.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask);
    void OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::vector<Collider2D*>& out);

    b2World& world() { return _world; }
    ContactTracker& contacts() { return _contacts; }
    std::uint64_t steps() const { return _steps; }

    // Bookkeeping for the components.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void KinematicChanged() { _kinematicDirty = true; }
    // The body has a MovePosition waiting for the next step.
    void WillMove(Rigidbody2D* rb) {
        if (std::find(_movers.begin(), _movers.end(), rb) == _movers.end()) _movers.push_back(rb);
    }
    // Ends the kinematic/static trigger overlaps that involve these fixtures.
    void DropManualPairs(const std::vector<b2Fixture*>& fixtures);
    // Wakes the bodies around a collider's shapes (new shapes, a moved static body).
    void WakeAround(const Collider2D& c);
    // Wakes the moving bodies whose shapes' broad-phase boxes overlap the box; the second
    // walks the world's tree, the first the module's bodies while they are few.
    void WakeOverlapping(const b2AABB& box);
    void WakeOverlappingByTree(const b2AABB& box);
    static constexpr std::size_t kWakeScanBodies = 48;
    bool stepping() const { return _stepping; }

private:
    // b2ContactListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // b2ContactFilter
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // Box2D only makes contacts when a dynamic body takes part; trigger overlaps between a
    // kinematic body and a static or kinematic one are found here after the step.
    void FindManualPairs();
    void RefilterLayers(int a, int b);

    Engine& _engine;
    b2World _world;
    ContactTracker _contacts;
    std::array<std::uint32_t, 32> _collides{};
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    bool _depthDirty = false;
    bool _kinematicDirty = true;
    std::vector<Rigidbody2D*> _kinematic;
    std::vector<Rigidbody2D*> _movers, _moved;  // MovePosition waiting for a step; in this step
    std::uint64_t _syncedClock = ~std::uint64_t{0};  // Transform::Now() after the last full sync
    using FixturePair = std::pair<b2Fixture*, b2Fixture*>;
    std::vector<FixturePair> _manualPairs, _manualScratch;
    bool _stepping = false;  // inside b2World::Step
    bool _inStep = false;     // inside Step, callbacks included
    std::uint64_t _steps = 0;
};

}  // namespace engine
