/*
 * Ties an engine component to a Box2D body that is created in OnEnable and destroyed in TearDown.
 * Setters store their value in a member and pass it on when a body exists, so settings made
 * without a body take effect when one is created. SyncFromTransform carries outside transform
 * changes into the body and WriteToTransform carries the body's motion back, with _lastPos,
 * _lastRot and _syncedAt telling the two apart. BeginMove and EndMove must bracket the step that
 * carries out a MovePosition. Box2D works in radians, so angles are converted on every crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {
namespace {

// Shared by the mass setter and the load check, so both enforce the same lower bound.
constexpr float kMinMass = 1e-4f;

// A value outside the enum falls through to a dynamic body; the load check reports such values
// separately.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// The colliders are detached before DestroyBody, which frees every fixture still on the body. The
// loop walks a copy of the list, so a Detach that ends in DetachCollider may shrink _colliders
// without breaking the iteration.
Rigidbody2D::~Rigidbody2D() {
    if (!_body || !_module) return;
    // Freed without OnDisable: leave the world without delivering anything.
    PhysicsModule* m = _module;
    for (Collider2D* c : std::vector<Collider2D*>(_colliders)) c->Detach(false);
    m->world().DestroyBody(_body);
    _body = nullptr;
    m->Unregister(this);
    m->contacts().DiscardQueued();
}

// ---- lifecycle --------------------------------------------------------------------------------

void Rigidbody2D::OnEnable() {
    if (_body) return;
    _module = PhysicsModule::Current();
    // Without a module there is no body, and the component just keeps its stored values.
    if (!_module) return;
    b2BodyDef bd;
    bd.type = ToB2(_bodyType);
    Vec3 p = transform().position();
    float r = transform().rotation();
    bd.position.Set(p.x, p.y);
    bd.angle = r * kDeg2Rad;
    bd.linearVelocity.Set(_velocity.x, _velocity.y);
    bd.angularVelocity = _angularVelocity * kDeg2Rad;
    bd.linearDamping = _linearDrag;
    bd.angularDamping = _angularDrag;
    bd.gravityScale = _gravityScale;
    bd.fixedRotation = _freezeRotation;
    bd.enabled = _simulated;
    // Lets code that holds only the b2Body find its way back to this component.
    bd.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    _body = _module->world().CreateBody(&bd);
    // Records the pose the body was created with, so the next SyncFromTransform finds no
    // difference and does not teleport it.
    _lastPos = p.xy();
    _lastRot = r;
    _module->Register(this);
    // Colliders below that were static or on a farther rigidbody move onto this body.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->built() && c->attachedRigidbody() != this && c->BelongsTo(this)) c->Rebuild();
    // Needed even when no collider was rebuilt, because nothing else has applied _mass to the new
    // body yet.
    RefreshMass();
}

void Rigidbody2D::OnDisable() { TearDown(); }

// Saves the velocities while the body can still be read, so a later OnEnable resumes with them.
// The remaining order matters: colliders leave first, the body is destroyed, and only when _body
// is null and the module has dropped this object are the survivors built again. Contact changes
// are flushed last, when the new fixtures exist.
void Rigidbody2D::TearDown() {
    if (!_body) return;
    PhysicsModule* m = _module;
    b2Vec2 v = _body->GetLinearVelocity();
    _velocity = {v.x, v.y};
    _angularVelocity = _body->GetAngularVelocity() / kDeg2Rad;
    // Colliders that stay enabled become static (or join a rigidbody further up).
    std::vector<Collider2D*> survivors;
    for (Collider2D* c : std::vector<Collider2D*>(_colliders)) {
        // A collider survives only if it was enabled, is still active, and neither it nor its
        // object is queued for destruction.
        bool keep = c->state().enabledCalled && c->isActiveAndEnabled() && !c->state().destroyQueued &&
                    !c->gameObject().destroyQueued();
        c->Detach(keep);
        if (keep) survivors.push_back(c);
    }
    m->world().DestroyBody(_body);
    _body = nullptr;
    _moving = _moveActive = false;
    m->Unregister(this);
    for (Collider2D* c : survivors) c->Build(true);
    m->contacts().Flush();
}

// Does not call DestroyBody, because the bodies go with the world. With _body null, the destructor
// and TearDown later return at once.
void Rigidbody2D::ForgetWorld() {
    _body = nullptr;
    _module = nullptr;
    _colliders.clear();
    moduleIndex = -1;
}

// Attaching the same collider twice keeps one entry, but the mass is refreshed either way because
// its shapes may have changed.
void Rigidbody2D::AttachCollider(Collider2D* c) {
    if (std::find(_colliders.begin(), _colliders.end(), c) == _colliders.end()) _colliders.push_back(c);
    RefreshMass();
}

void Rigidbody2D::DetachCollider(Collider2D* c) {
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), c), _colliders.end());
    RefreshMass();
}

// Rescales the inertia Box2D derives from the shapes to the mass set here. ResetMassData must come
// first, since an earlier SetMassData has replaced the shape-based values. Box2D gives and takes
// inertia about the body's origin, so the offset part, mass times squared distance, is removed
// before scaling and added back with the new mass. With shape mass 2, centre (1, 0) and inertia 3,
// the central part is 1; for _mass 4 the result is 1 * 4/2 + 4 * 1 = 6.
void Rigidbody2D::RefreshMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the distribution; the mass is ours.
    _body->ResetMassData();
    b2MassData md;
    _body->GetMassData(&md);
    float cc = b2Dot(md.center, md.center);
    float central = md.I - md.mass * cc;
    b2MassData out;
    out.mass = _mass;
    out.center = md.center;
    // Also false when rotation is frozen, as Box2D then reports no central inertia; it ignores the
    // inertia passed to SetMassData in that case.
    if (md.mass > 0 && central > 0)
        out.I = central * (_mass / md.mass) + _mass * cc;
    else
        out.I = _mass / 6.0f + _mass * cc;  // no area: a unit square's inertia
    _body->SetMassData(&out);
}

// ---- transforms -------------------------------------------------------------------------------

void Rigidbody2D::SyncFromTransform() {
    if (!_body) return;
    const Transform& t = transform();
    if (t.changedAt() <= _syncedAt) return;
    // Stamped before the pose is compared, so a change that leaves position and rotation equal is
    // examined only once.
    _syncedAt = Transform::Now();
    Vec3 p = t.position();
    float r = t.rotation();
    // Exact comparison is intended: _lastPos and _lastRot hold the very values last read or
    // written, so any difference is an outside move.
    if (p.x == _lastPos.x && p.y == _lastPos.y && r == _lastRot) return;
    _body->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    _body->SetAwake(true);
    _lastPos = p.xy();
    _lastRot = r;
    // Moving a static body does not wake sleeping bodies next to it, so they are woken here to
    // react to the new position.
    if (_body->GetType() == b2_staticBody)
        for (Collider2D* c : _colliders) _module->WakeAround(*c);
}

void Rigidbody2D::WriteToTransform() {
    // Static, sleeping and disabled bodies were not moved by the step, so their transforms are
    // left alone.
    if (!_body || _body->GetType() == b2_staticBody || !_body->IsAwake() || !_body->IsEnabled()) return;
    b2Vec2 p = _body->GetPosition();
    float deg = _body->GetAngle() / kDeg2Rad;
    Transform& t = transform();
    // What was in sync before the write stays in sync: the write only follows the body.
    const bool clean = t.changedAt() <= _syncedAt;
    // A fixed array avoids a heap allocation on each write-back; colliders from the ninth on are
    // not marked as synced.
    std::array<bool, 8> cleanColliders{};
    for (std::size_t i = 0; i < _colliders.size() && i < cleanColliders.size(); ++i)
        cleanColliders[i] = _colliders[i]->syncedSinceChange();
    if (!t.parent()) {
        t.localPosition({p.x, p.y, t.localPosition().z});
        t.localRotation(deg);
        _lastPos = {p.x, p.y};
        _lastRot = deg;
    } else {
        t.position({p.x, p.y, t.position().z});
        t.rotation(deg);
        // Read back instead of copied from the body: the trip through the parent's transform can
        // round, and a stored body pose would then look like an outside move.
        _lastPos = t.position().xy();
        _lastRot = t.rotation();
    }
    const std::uint64_t now = Transform::Now();
    // If an outside change was still pending, the old stamp stays and the next SyncFromTransform
    // compares poses again.
    if (clean) _syncedAt = now;
    for (std::size_t i = 0; i < _colliders.size() && i < cleanColliders.size(); ++i)
        if (cleanColliders[i]) _colliders[i]->MarkSynced(now);
}

// Turns the pending target into the velocity that covers the distance in one step: from x = 1 to x
// = 1.5 with dt = 0.02 gives 25 m/s. The request is used up even if the body cannot move. dt must
// be above zero.
void Rigidbody2D::BeginMove(float dt) {
    if (!_moving) return;
    _moving = false;
    if (!_body || _body->GetType() == b2_staticBody || !_body->IsEnabled()) return;
    b2Vec2 cur = _body->GetPosition();
    _savedVelocity = {_body->GetLinearVelocity().x, _body->GetLinearVelocity().y};
    // Gravity and damping would bend the velocity during the step and make a dynamic body miss the
    // target, so both are off until EndMove.
    if (_body->GetType() == b2_dynamicBody) {
        _savedGravityScale = _body->GetGravityScale();
        _savedDamping = _body->GetLinearDamping();
        _body->SetGravityScale(0);
        _body->SetLinearDamping(0);
    }
    _body->SetLinearVelocity(b2Vec2((_moveTarget.x - cur.x) / dt, (_moveTarget.y - cur.y) / dt));
    _body->SetAwake(true);
    _moveActive = true;
}

// Puts back what BeginMove saved, so the travel velocity does not carry on after the step. Does
// nothing unless BeginMove actually started a move.
void Rigidbody2D::EndMove() {
    if (!_moveActive) return;
    _moveActive = false;
    if (!_body) return;
    _body->SetLinearVelocity(b2Vec2(_savedVelocity.x, _savedVelocity.y));
    if (_body->GetType() == b2_dynamicBody) {
        _body->SetGravityScale(_savedGravityScale);
        _body->SetLinearDamping(_savedDamping);
    }
}

// ---- properties -------------------------------------------------------------------------------

void Rigidbody2D::bodyType(RigidbodyType2D value) {
    if (_bodyType == value) return;
    _bodyType = value;
    if (!_body) return;
    // Box2D drops the body's contacts; the pairs wait for the next step instead of flickering.
    ContactTracker& contacts = _module->contacts();
    for (Collider2D* c : _colliders) contacts.Hold(c);
    _body->SetType(ToB2(value));
    for (Collider2D* c : _colliders) contacts.Release(c);
    _body->SetAwake(true);
    // SetType makes Box2D recompute the mass from the shapes, so ours has to be applied again.
    RefreshMass();
    _module->KinematicChanged();
}

void Rigidbody2D::mass(float value) {
    _mass = value >= kMinMass ? value : kMinMass;  // NaN too
    RefreshMass();
}

void Rigidbody2D::gravityScale(float value) {
    // NaN or infinity falls back to 1, the default scale.
    _gravityScale = Finite(value, 1);
    if (!_body) return;
    _body->SetGravityScale(_gravityScale);
    // A sleeping body would not feel the new gravity until something else woke it.
    _body->SetAwake(true);
}

Vec2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::velocity(Vec2 value) {
    // One bad component rejects the whole vector, and the previous velocity stays.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    _velocity = value;
    if (_body) _body->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::angularVelocity() const { return _body ? _body->GetAngularVelocity() / kDeg2Rad : _angularVelocity; }

void Rigidbody2D::angularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::freezeRotation(bool value) {
    _freezeRotation = value;
    if (!_body) return;
    _body->SetFixedRotation(value);
    // SetFixedRotation recomputes the mass from the shapes, which would lose the mass set here.
    RefreshMass();
}

void Rigidbody2D::simulated(bool value) {
    if (_simulated == value) return;
    _simulated = value;
    if (!_body) return;
    // Manual pairs are dropped before the body is disabled, while surroundings are woken only
    // after it is enabled again. The flush at the end covers both directions.
    if (!value)
        for (Collider2D* c : _colliders) _module->DropManualPairs(c->fixtures());
    _body->SetEnabled(value);
    if (value)
        for (Collider2D* c : _colliders) _module->WakeAround(*c);
    _module->contacts().Flush();
}

void Rigidbody2D::linearDrag(float value) {
    // Negative and non-finite values both end as 0, so damping never adds speed.
    _linearDrag = std::max(0.0f, Finite(value, 0));
    if (_body) _body->SetLinearDamping(_linearDrag);
}

void Rigidbody2D::angularDrag(float value) {
    _angularDrag = std::max(0.0f, Finite(value, 0));
    if (_body) _body->SetAngularDamping(_angularDrag);
}

Vec2 Rigidbody2D::position() const {
    if (!_body) return transform().position().xy();
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return _body ? _body->GetAngle() / kDeg2Rad : transform().rotation(); }

// With a body, only the target is stored and a later call before the step replaces it. Without
// one, the transform moves at once and keeps its z.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!_body) {
        transform().position({p.x, p.y, transform().position().z});
        return;
    }
    _moveTarget = p;
    _moving = true;
    _module->WillMove(this);
}

// An impulse changes the velocity immediately: 4 on a mass of 2 adds 2 m/s. A force acts through
// the next step: 4 over 0.02 s on the same mass adds 0.04 m/s. Both wake the body, and without a
// body the call is dropped.
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    if (!_body || !std::isfinite(f.x) || !std::isfinite(f.y)) return;
    if (mode == ForceMode2D::Impulse)
        _body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else
        _body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

bool Rigidbody2D::IsSleeping() const { return _body && !_body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

// ---- scene data -------------------------------------------------------------------------------

void Rigidbody2D::Bind(ClassBinder<Rigidbody2D>& b) {
    DefineEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                 {"Kinematic", RigidbodyType2D::Kinematic},
                                 {"Static", RigidbodyType2D::Static}});
    // The fields are bound straight to the members, so loaded values skip the clamping in the
    // setters; checkOnLoad reports bad ones instead.
    b.field("bodyType", &Rigidbody2D::_bodyType)
        .field("mass", &Rigidbody2D::_mass)
        .field("gravityScale", &Rigidbody2D::_gravityScale)
        .field("freezeRotation", &Rigidbody2D::_freezeRotation)
        .field("linearDrag", &Rigidbody2D::_linearDrag)
        .field("angularDrag", &Rigidbody2D::_angularDrag)
        .field("simulated", &Rigidbody2D::_simulated)
        .order(-20)
        .checkOnLoad([](const Rigidbody2D& rb, ValidationReport& r) {
            int t = static_cast<int>(rb._bodyType);
            if (t < 0 || t > 2) r.Add("bodyType", "must be Dynamic, Kinematic or Static");
            // Written as a negated comparison because NaN fails every comparison and would slip
            // past a plain "less than" test.
            if (!(rb._mass >= kMinMass) || !std::isfinite(rb._mass)) r.Add("mass", "must be at least 0.0001");
            if (!std::isfinite(rb._gravityScale)) r.Add("gravityScale", "must be finite");
            if (!(rb._linearDrag >= 0) || !std::isfinite(rb._linearDrag)) r.Add("linearDrag", "must be 0 or more");
            if (!(rb._angularDrag >= 0) || !std::isfinite(rb._angularDrag)) r.Add("angularDrag", "must be 0 or more");
        });
}
ENGINE_REGISTER_COMPONENT(Rigidbody2D);

}  // namespace engine
