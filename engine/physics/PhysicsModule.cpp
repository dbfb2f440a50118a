/*
 * Runs a Box2D world in step with the engine's transforms and turns its contacts into begin and
 * end events for a ContactTracker. A step copies transforms into bodies, simulates, looks for the
 * trigger pairs Box2D does not report, then writes the bodies back and delivers the callbacks.
 * Components register themselves in two indexed lists, and dirty flags postpone sorting and the
 * kinematic list until a step needs them. A clock value shared by registration and syncing lets a
 * sync skip the full pass when no transform has changed. Layer rules live in a symmetric bit
 * matrix that is consulted whenever Box2D filters a pair.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// The comma expression registers the factory during static initialisation and then yields true, so
// the constant exists only for that side effect.
const bool kRegistered = (Engine::RegisterModuleFactory(PhysicsModule::kOrder,
                                                        [](Engine& e) { return std::make_unique<PhysicsModule>(e); }),
                          true);

// The fixture's user data holds the collider's address. It is null for a fixture without one,
// which is why the contact and query code tests the result.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The module's lists of bodies and colliders: each member keeps its index in moduleIndex (-1
// when not listed), so removal swaps the last one into its place. Both return false when
// nothing changed.
template <class T>
bool AddIndexed(std::vector<T*>& list, T* item) {
    if (item->moduleIndex >= 0) return false;
    item->moduleIndex = static_cast<int>(list.size());
    list.push_back(item);
    return true;
}

template <class T>
bool RemoveIndexed(std::vector<T*>& list, T* item) {
    int i = item->moduleIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return false;
    // With four items, removing index 1 moves item 3 into slot 1 and the list shrinks to three.
    // When the item is itself the last, the second line writes its old index again, so the -1 must
    // be stored after it.
    list[i] = list.back();
    list[i]->moduleIndex = i;
    list.pop_back();
    item->moduleIndex = -1;
    return true;
}

// Collects the fixtures whose boxes overlap a query box.
class FixtureQuery : public b2QueryCallback {
public:
    // Box2D reports once per proxy, so a fixture with several children can appear here more than
    // once. Returning true keeps the query going.
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

}  // namespace

PhysicsModule::PhysicsModule(Engine& engine) : _engine(engine), _world(b2Vec2(0.0f, -9.81f)) {
    (void)kRegistered;
    // All bits set means every layer collides with every other. This must come before the settings
    // are applied, since they only clear bits.
    _collides.fill(0xFFFFFFFFu);
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    std::vector<std::string> errors;
    if (!ApplyCollisionSettings(engine.build().physics(), errors))
        for (auto& e : errors) LogError("build settings: physics: " + e);
}

PhysicsModule::~PhysicsModule() {
    // Components that outlive the module (never destroyed through the engine) must not touch
    // the world afterwards.
    for (Collider2D* c : _colliders) c->ForgetWorld();
    for (Rigidbody2D* rb : _bodies) rb->ForgetWorld();
    // The world is a member and is destroyed after this body has run, so it must not keep pointers
    // to this object as its listener and filter.
    _world.SetContactListener(nullptr);
    _world.SetContactFilter(nullptr);
}

PhysicsModule* PhysicsModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<PhysicsModule>() : nullptr;
}

void PhysicsModule::OnFramePoint(FramePoint point) {
    if (point == FramePoint::PhysicsStep) Step(_engine.time().fixedDeltaTime);
}

void PhysicsModule::OnSceneUnloading(Scene&) { _contacts.BeginSceneChange(); }
void PhysicsModule::OnSceneLoaded(Scene&) { _contacts.EndSceneChange(); }

// ---- the step ---------------------------------------------------------------------------------

void PhysicsModule::Step(float dt) {
    // A callback that calls Step again is turned away by _inStep. The negated comparison also
    // rejects a NaN time step, which dt <= 0 would let through.
    if (_inStep || !(dt > 0)) return;
    _inStep = true;
    _contacts.Flush();
    SyncTransforms();
    // The waiting moves are taken as a batch, so a MovePosition requested while this step runs
    // lands in _movers and waits for the next step.
    _moved.swap(_movers);
    _movers.clear();
    for (Rigidbody2D* rb : _moved) rb->BeginMove(dt);
    // _stepping covers only the Box2D call, during which the world is locked and bodies or
    // fixtures can't be created or destroyed. _inStep covers the callbacks as well.
    _stepping = true;
    _world.Step(dt, kVelocityIterations, kPositionIterations);
    _stepping = false;
    ++_steps;
    for (Rigidbody2D* rb : _moved) rb->EndMove();
    _moved.clear();
    // This has to follow the simulation, because it compares the shapes where the bodies ended up.
    FindManualPairs();
    _contacts.ResolveHeld();
    if (_depthDirty) {
        std::stable_sort(_bodies.begin(), _bodies.end(), [](Rigidbody2D* a, Rigidbody2D* b) { return a->depth < b->depth; });
        // Sorting moves bodies to other slots, so their stored indices are rewritten at once. With
        // a stale index RemoveIndexed would find another body in the slot and refuse the removal,
        // leaving a dangling pointer in the list.
        for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->moduleIndex = static_cast<int>(i);
        _depthDirty = false;
    }
    // Parents before children, so a child's world position is final when written.
    for (Rigidbody2D* rb : _bodies) rb->WriteToTransform();
    _contacts.Flush();
    _contacts.DeliverStays();
    _inStep = false;
}

void PhysicsModule::SyncTransforms() {
    // Every change to a transform advances Transform::Now(); while it stands where the last
    // full pass left it, only layers can have changed.
    if (_syncedClock == Transform::Now()) {
        for (std::size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->SyncLayer();
        return;
    }
    for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->SyncFromTransform();
    for (std::size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->Sync();
    // The clock is read after the pass, so transform changes made by the pass itself count as seen
    // and don't cause another full pass.
    _syncedClock = Transform::Now();
}

Vec2 PhysicsModule::gravity() const {
    b2Vec2 g = _world.GetGravity();
    return {g.x, g.y};
}

void PhysicsModule::gravity(Vec2 value) {
    // A NaN or infinite component would spread into every velocity the solver integrates, so such
    // a value is dropped and the old gravity stays.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    _world.SetGravity(b2Vec2(value.x, value.y));
    // Box2D does not integrate sleeping bodies, so one at rest would ignore the new gravity until
    // something else woke it.
    for (Rigidbody2D* rb : _bodies) rb->WakeUp();
}

// ---- bookkeeping ------------------------------------------------------------------------------

void PhysicsModule::Register(Rigidbody2D* rb) {
    if (!AddIndexed(_bodies, rb)) return;
    _syncedClock = ~std::uint64_t{0};  // the next sync visits everything
    rb->depth = 0;
    // Depth is the number of ancestors: 0 for a root object, 2 for a grandchild. Step sorts by it
    // to write parents first.
    for (GameObject* p = rb->gameObject().parent(); p; p = p->parent()) ++rb->depth;
    _depthDirty = true;
    _kinematicDirty = true;
}

void PhysicsModule::Unregister(Rigidbody2D* rb) {
    // Both move lists are cleared before the early return, so a body that is no longer listed
    // still can't stay behind in them.
    std::erase(_movers, rb);
    std::erase(_moved, rb);
    if (!RemoveIndexed(_bodies, rb)) return;
    // Removal swaps the last body into the gap, which can break the parent-first order. The
    // kinematic list is rebuilt too, since it may still hold this pointer.
    _depthDirty = true;
    _kinematicDirty = true;
}

void PhysicsModule::Register(Collider2D* c) {
    if (AddIndexed(_colliders, c)) _syncedClock = ~std::uint64_t{0};
}

void PhysicsModule::Unregister(Collider2D* c) { RemoveIndexed(_colliders, c); }

void PhysicsModule::WakeAround(const Collider2D& c) {
    for (b2Fixture* f : c.fixtures()) {
        b2Body* body = f->GetBody();
        body->SetAwake(true);
        // Disabling a body destroys its proxies, so there is no box to read and nothing can be
        // touching it.
        if (!body->IsEnabled()) continue;
        // A collider's own static body only moves by SetTransform, which leaves the proxy's box
        // exactly the shape's box at the body's transform.
        if (!c.attachedRigidbody() && body->GetType() == b2_staticBody && f->GetType() != b2Shape::e_chain) {
            WakeOverlapping(f->GetAABB(0));
            continue;
        }
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        WakeOverlapping(box);
    }
}

void PhysicsModule::WakeOverlapping(const b2AABB& box) {
    // Only moving bodies can wake, and a played scene has few of them beside many static
    // shapes: their proxies' boxes are tested one by one, which finds the same proxies as a
    // query of the tree (it reports the leaves whose fat box overlaps).
    if (_bodies.size() > kWakeScanBodies) {
        WakeOverlappingByTree(box);
        return;
    }
    const b2BroadPhase& broadPhase = _world.GetContactManager().m_broadPhase;
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->body();
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            bool hit = false;
            // Only chains have more than one child (and a virtual call to say so).
            const int32 children = f->GetType() == b2Shape::e_chain ? f->GetShape()->GetChildCount() : 1;
            for (int32 i = 0; i < children && !hit; ++i) {
                // An enabled body's fixtures have their proxies; the box is a proxy's first member.
                const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(i));
                hit = b2TestOverlap(broadPhase.GetFatAABB(proxy->proxyId), box);
            }
            // One overlapping shape is enough to wake the whole body, so its other fixtures are
            // not tested.
            if (hit) {
                b->SetAwake(true);
                break;
            }
        }
    }
}

void PhysicsModule::WakeOverlappingByTree(const b2AABB& box) {
    // Waking leaves the tree as it is, so the bodies are woken as the query finds them.
    struct Wake : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    _world.QueryAABB(&wake, box);
}

// ---- contacts ---------------------------------------------------------------------------------

void PhysicsModule::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    // Sensor contacts carry no manifold in Box2D, so the pair is reported as a trigger without
    // touch data.
    if (fa->IsSensor() || fb->IsSensor()) {
        _contacts.Begin(a, b, true, nullptr);
        return;
    }
    ContactTracker::Touch t;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    t.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    t.normal = {wm.normal.x, wm.normal.y};
    for (int i = 0; i < t.pointCount; ++i) {
        t.points[i] = {wm.points[i].x, wm.points[i].y};
        t.separations[i] = wm.separations[i];
    }
    // Without a contact point the velocities are compared at B's centre of mass.
    b2Vec2 at = t.pointCount > 0 ? wm.points[0] : fb->GetBody()->GetWorldCenter();
    // This is B's velocity as seen from A: with A at rest and B falling at 5, it is (0, -5). Box2D
    // announces a contact before solving it, so the value describes the approach and not the
    // bounce.
    b2Vec2 rv = fb->GetBody()->GetLinearVelocityFromWorldPoint(at) - fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    t.relativeVelocity = {rv.x, rv.y};
    _contacts.Begin(a, b, false, &t);
}

void PhysicsModule::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    _contacts.End(a, b, fa->IsSensor() || fb->IsSensor());
}

// This replaces Box2D's default filter, so category bits, mask bits and group indices on fixtures
// have no effect. A fixture without a collider collides with everything.
bool PhysicsModule::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    return !a || !b || LayersCollide(a->builtLayer(), b->builtLayer());
}

void PhysicsModule::FindManualPairs() {
    if (_kinematicDirty) {
        _kinematic.clear();
        for (Rigidbody2D* rb : _bodies)
            if (rb->body() && rb->body()->GetType() == b2_kinematicBody) _kinematic.push_back(rb);
        _kinematicDirty = false;
    }
    // Pairs left from the last step still need their end events, so an empty kinematic list alone
    // is no reason to leave.
    if (_kinematic.empty() && _manualPairs.empty()) return;
    _manualScratch.clear();
    FixtureQuery q;
    for (Rigidbody2D* rb : _kinematic) {
        b2Body* kb = rb->body();
        if (!kb || !kb->IsEnabled()) continue;
        for (b2Fixture* f = kb->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, kb->GetTransform(), 0);
            q.found.clear();
            _world.QueryAABB(&q, box);
            for (b2Fixture* g : q.found) {
                b2Body* gb = g->GetBody();
                // Pairs with a dynamic body are left to Box2D's own contacts, as reporting them
                // here would count them twice. Two solid shapes make no trigger.
                if (gb == kb || gb->GetType() == b2_dynamicBody || (!f->IsSensor() && !g->IsSensor())) continue;
                Collider2D* ca = ColliderOf(f);
                Collider2D* cb = ColliderOf(g);
                if (!ca || !cb || !LayersCollide(ca->builtLayer(), cb->builtLayer())) continue;
                // The tree compares enlarged boxes, so its hits are only candidates and the real
                // shapes are tested here.
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, kb->GetTransform(), gb->GetTransform())) continue;
                // Ordering by address gives a pair one form. Two kinematic bodies find each other
                // from both sides, and the second find is then recognised as a duplicate.
                FixturePair pair = f < g ? FixturePair{f, g} : FixturePair{g, f};
                if (std::find(_manualScratch.begin(), _manualScratch.end(), pair) == _manualScratch.end())
                    _manualScratch.push_back(pair);
            }
        }
    }
    // Ends first, then begins, each in the order found.
    for (auto& old : _manualPairs)
        if (std::find(_manualScratch.begin(), _manualScratch.end(), old) == _manualScratch.end())
            _contacts.End(ColliderOf(old.first), ColliderOf(old.second), true);
    for (auto& now : _manualScratch)
        if (std::find(_manualPairs.begin(), _manualPairs.end(), now) == _manualPairs.end())
            _contacts.Begin(ColliderOf(now.first), ColliderOf(now.second), true, nullptr);
    // The current pairs become the previous ones for the next step, and the old vector keeps its
    // memory for reuse.
    _manualPairs.swap(_manualScratch);
}

void PhysicsModule::DropManualPairs(const std::vector<b2Fixture*>& fixtures) {
    if (_manualPairs.empty()) return;
    // Walking backwards keeps the indices still to be visited valid after an erase. The pair is
    // copied and erased before its end is reported, so the list no longer holds it by then.
    for (std::size_t i = _manualPairs.size(); i-- > 0;) {
        FixturePair p = _manualPairs[i];
        bool hit = std::find(fixtures.begin(), fixtures.end(), p.first) != fixtures.end() ||
                   std::find(fixtures.begin(), fixtures.end(), p.second) != fixtures.end();
        if (!hit) continue;
        _manualPairs.erase(_manualPairs.begin() + static_cast<std::ptrdiff_t>(i));
        _contacts.End(ColliderOf(p.first), ColliderOf(p.second), true);
    }
}

// ---- layers -----------------------------------------------------------------------------------

bool PhysicsModule::LayersCollide(int a, int b) const {
    // A number outside 0..31 has no row in the matrix and counts as colliding, so
    // GetIgnoreLayerCollision answers false for it.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (_collides[a] >> b) & 1u;
}

bool PhysicsModule::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayersCollide(a, b);
}

void PhysicsModule::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogWarning("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // An unchanged setting returns here and spares the refiltering of every collider on both
    // layers.
    if (ignore == !LayersCollide(a, b)) return;
    if (ignore) {
        // Both halves are changed to keep the matrix symmetric: for layers 3 and 4, row 3 loses
        // bit 4 and row 4 loses bit 3. Box2D may pass a pair in either order.
        _collides[a] &= ~(1u << b);
        _collides[b] &= ~(1u << a);
    } else {
        _collides[a] |= 1u << b;
        _collides[b] |= 1u << a;
    }
    RefilterLayers(a, b);
}

void PhysicsModule::RefilterLayers(int a, int b) {
    for (Collider2D* c : _colliders) {
        if (c->builtLayer() != a && c->builtLayer() != b) continue;
        // Refilter marks existing contacts for a new filter test and lets the broad phase form
        // pairs that were refused before. Waking the surroundings makes a sleeping body react, for
        // example by falling through a floor it now ignores.
        for (b2Fixture* f : c->fixtures()) f->Refilter();
        WakeAround(*c);
    }
}

bool PhysicsModule::ApplyCollisionSettings(const nlohmann::json& physics, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means that none were added here.
    std::size_t before = errors.size();
    if (physics.is_null()) return true;
    if (!physics.is_object()) {
        errors.push_back("\"physics\" must be an object");
        return false;
    }
    for (auto it = physics.begin(); it != physics.end(); ++it)
        if (it.key() != "ignore") errors.push_back("unknown key '" + it.key() + "'");
    auto ignore = physics.find("ignore");
    if (ignore == physics.end()) return errors.size() == before;
    if (!ignore->is_array()) {
        errors.push_back("\"ignore\" must be an array of layer pairs");
        return false;
    }
    auto layerOf = [&](const nlohmann::json& v, const std::string& where) -> int {
        if (v.is_number_integer()) {
            long long n = v.get<long long>();
            if (n >= 0 && n < 32) return static_cast<int>(n);
            errors.push_back(where + ": layer " + std::to_string(n) + " is not in 0..31");
            return -1;
        }
        if (v.is_string()) {
            int n = _engine.build().LayerIndex(v.get<std::string>());
            if (n >= 0 && n < 32) return n;
            errors.push_back(where + ": unknown layer '" + v.get<std::string>() + "'");
            return -1;
        }
        errors.push_back(where + ": a layer is a name or a number 0..31");
        return -1;
    };
    for (std::size_t i = 0; i < ignore->size(); ++i) {
        const auto& entry = (*ignore)[i];
        std::string where = "ignore[" + std::to_string(i) + "]";
        if (!entry.is_array() || entry.size() != 2) {
            errors.push_back(where + ": expected a pair [layerA, layerB]");
            continue;
        }
        // Both layers are resolved before either is checked, so a pair with two bad entries
        // reports both. Valid pairs take effect even when others fail.
        int a = layerOf(entry[0], where), b = layerOf(entry[1], where);
        if (a >= 0 && b >= 0) IgnoreLayerCollision(a, b, true);
    }
    return errors.size() == before;
}

// ---- queries ----------------------------------------------------------------------------------

Collider2D* PhysicsModule::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> hits;
    OverlapPointAll(point, layerMask, hits);
    return hits.empty() ? nullptr : hits.front();
}

void PhysicsModule::OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    SyncTransforms();
    FixtureQuery q;
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    // The small box only gathers candidates from the tree; TestPoint below decides at the exact
    // point.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    _world.QueryAABB(&q, box);
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        // The layer test shifts the collider's bit down: for layer 3, mask 8 gives 1 and passes,
        // mask 4 gives 0. Edge and chain shapes have no inside, so TestPoint is false for them.
        if (!c || !((layerMask >> c->builtLayer()) & 1u) || !f->TestPoint(p)) continue;
        // A collider made of several fixtures may be hit through more than one, but is listed
        // once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
}

}  // namespace engine
