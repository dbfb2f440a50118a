/*
 * Keeps a collider's Box2D fixtures in step with its object's transform, layer and properties.
 * Build hangs the fixtures on the nearest usable rigidbody, or on a static body of the collider's
 * own, after mapping the subclass's shapes into that body's frame; Detach takes them out again.
 * Property setters rebuild at once when a value calls for it, whereas transform and layer changes
 * wait for Sync, which rebuilds only if the pose relative to the body differs. _built tells
 * whether the fixtures, body pointers and module may be used.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConvexSplit.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr float kMinArea = 1e-6f;    // square metres; smaller pieces are dropped
constexpr float kMinRadius = 1e-4f;  // metres

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

}  // namespace

// ---- shapes -----------------------------------------------------------------------------------

void Collider2D::ShapeSink::Circle(Vec2 centre, float radius) {
    Vec2 p = centre + offset;
    // A circle cannot become an ellipse, so the stronger of the two axis scales is used: under
    // scale (2, 3) a radius of 0.5 becomes 1.5.
    float scale = std::max(std::hypot(a, b), std::hypot(c, d));
    float r = radius * scale;
    if (!Finite(p) || !std::isfinite(r) || r < kMinRadius) {
        ++rejected;
        return;
    }
    b2CircleShape s;
    s.m_p.Set(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    s.m_radius = r;
    circles.push_back(s);
}

void Collider2D::ShapeSink::Polygon(const Vec2* points, int count, float edgeRadius) {
    if (count < 3 || count > b2_maxPolygonVertices) {
        ++rejected;
        return;
    }
    // Box2D welds points closer than half a linear slop and falls back to a unit box when fewer
    // than three are left or the hull has no area; such pieces are rejected here instead.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> mapped;
    for (int i = 0; i < count; ++i) {
        Vec2 p = points[i] + offset;
        Vec2 m{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
        if (!Finite(m)) {
            ++rejected;
            return;
        }
        // Welding is tested after mapping, so a valid shape can collapse at a tiny scale: with
        // Box2D's usual slop of 0.005, the corners of a unit box scaled by 0.001 all fall within
        // 0.0025 of the first and one point remains.
        bool unique = true;
        for (Vec2 q : mapped)
            if ((m - q).x * (m - q).x + (m - q).y * (m - q).y < weld * weld) unique = false;
        if (unique) mapped.push_back(m);
    }
    std::vector<Vec2> hull = ConvexHull(mapped);
    if (hull.size() < 3 || SignedArea2(hull) * 0.5f < kMinArea) {
        ++rejected;
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    int n = static_cast<int>(hull.size());
    for (int i = 0; i < n; ++i) v[i].Set(hull[i].x, hull[i].y);
    b2PolygonShape s;
    s.Set(v, n);
    float scale = std::max(std::hypot(a, b), std::hypot(c, d));
    // The rounding grows with the scale but does not go below Box2D's polygon skin; with an edge
    // radius of 0 the shape keeps that default skin.
    if (edgeRadius > 0 && std::isfinite(edgeRadius)) s.m_radius = std::max(edgeRadius * scale, b2_polygonRadius);
    polygons.push_back(s);
}

// ---- properties -------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    if (!_built || !_module) return;
    // Freed without OnDisable (an object that was never destroyed through the engine): leave the
    // world quietly, the object is half gone.
    Detach(false);
    _module->contacts().DiscardQueued();
}

void Collider2D::isTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider2D::offset(Vec2 value) {
    if (_offset == value) return;
    _offset = value;
    ShapeChanged();
}

void Collider2D::density(float value) {
    // Written as a negated test so that NaN, like a negative value, becomes 0.
    if (!(value >= 0)) value = 0;
    _density = value;
    ShapeChanged();
}

void Collider2D::friction(float value) {
    if (!(value >= 0)) value = 0;
    _friction = value;
    ShapeChanged();
}

void Collider2D::bounciness(float value) {
    if (!(value >= 0)) value = 0;
    _bounciness = value;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // An unbuilt collider needs nothing here, since a later Build reads the fields afresh.
    if (_built) Rebuild();
}

b2Body* Collider2D::body() const {
    if (_ownBody) return _ownBody;
    return _rb ? _rb->body() : nullptr;
}

// While built, this is the rigidbody the fixtures hang on, even if the hierarchy has changed
// since; otherwise the hierarchy is searched.
Rigidbody2D* Collider2D::attachedRigidbody() const { return _built ? _rb : FindRigidbody(); }

// Searches from the object itself upwards. A rigidbody that has no Box2D body or is destroyed is
// passed over, and the search goes on to the parents.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body() && !rb->state().destroyed) return rb;
    return nullptr;
}

bool Collider2D::BelongsTo(const Rigidbody2D* rb) const { return FindRigidbody() == rb; }

bool Collider2D::OverlapPoint(Vec2 p) const {
    // Moved transforms first, so the answer matches what is drawn.
    const_cast<Collider2D*>(this)->SyncNow();
    // SyncNow may rebuild and so replace _fixtures, which is why it comes before the loop.
    b2Vec2 q(p.x, p.y);
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint(q)) return true;
    return false;
}

Rect Collider2D::bounds() const {
    const_cast<Collider2D*>(this)->SyncNow();
    bool any = false;
    b2Vec2 lo, hi;
    auto add = [&](b2Vec2 p, float r) {
        b2Vec2 l(p.x - r, p.y - r), h(p.x + r, p.y + r);
        lo = any ? b2Min(lo, l) : l;
        hi = any ? b2Max(hi, h) : h;
        any = true;
    };
    for (b2Fixture* f : _fixtures) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            add(b2Mul(xf, static_cast<const b2CircleShape*>(s)->m_p), s->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            // Box2D's default skin is left out; a larger edge radius counts.
            auto* poly = static_cast<const b2PolygonShape*>(s);
            float r = std::max(0.0f, s->m_radius - b2_polygonRadius);
            for (int i = 0; i < poly->m_count; ++i) add(b2Mul(xf, poly->m_vertices[i]), r);
        }
    }
    // Without fixtures there is no extent to report, and lo and hi were never set.
    if (!any) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Adds up the fixtures one by one, so overlapping pieces count twice and a polygon's rounded edge
// is left out. An unbuilt collider has area 0.
float Collider2D::area() const {
    float total = 0;
    for (b2Fixture* f : _fixtures) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            total += b2_pi * s->m_radius * s->m_radius;
        } else if (s->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(s);
            // The shoelace sum gives twice the area: a 2 x 1 box sums to 4 and adds 2.
            float a2 = 0;
            for (int i = 0; i < poly->m_count; ++i) {
                b2Vec2 u = poly->m_vertices[i], w = poly->m_vertices[(i + 1) % poly->m_count];
                a2 += u.x * w.y - w.x * u.y;
            }
            total += 0.5f * std::fabs(a2);
        }
    }
    return total;
}

// ---- lifecycle --------------------------------------------------------------------------------

void Collider2D::OnEnable() { Build(); }

void Collider2D::OnDisable() {
    if (!_built) return;
    PhysicsModule* m = _module;
    Detach(false);
    // Flushed last, when the collider is already out of the world.
    m->contacts().Flush();
}

// Drops the pointers into the world without destroying any body or fixture, so it fits only when
// the world itself goes away. Resetting moduleIndex lets a later Build register the collider
// again.
void Collider2D::ForgetWorld() {
    _ownBody = nullptr;
    _rb = nullptr;
    _fixtures.clear();
    _built = false;
    _module = nullptr;
    moduleIndex = -1;
}

// Gives the matrix from the collider's local units to the body's frame. A Box2D body has position
// and rotation but no scale, so scale has to go into the shapes. Returns false when the rigidbody
// is not on this object or above it.
bool Collider2D::ComputePose(Rigidbody2D* rb, Pose& out) const {
    if (!rb) {
        // The collider's own body carries the world position and rotation, so only scale is left:
        // (2, 3) gives {2, 0, 0, 3, 0, 0}.
        Vec3 s = transform().lossyScale();
        out = {s.x, 0, 0, s.y, 0, 0};
        return true;
    }
    // Local units -> the rigidbody object's local space, through the objects in between.
    Pose m;
    const GameObject* target = &rb->gameObject();
    for (const GameObject* o = &gameObject(); o != target; o = o->parent()) {
        if (!o) return false;
        const Transform& t = o->transform();
        float r = t.localRotation() * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        Vec3 s = t.localScale(), p = t.localPosition();
        // Scale first, then rotation, then translation: an unscaled object at (1, 0) turned by 90
        // degrees gives about {0, 1, -1, 0, 1, 0}. Each pass applies a parent's matrix after those
        // of its descendants.
        Pose l{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
        m = {l.a * m.a + l.c * m.b, l.b * m.a + l.d * m.b, l.a * m.c + l.c * m.d, l.b * m.c + l.d * m.d,
             l.a * m.tx + l.c * m.ty + l.tx, l.b * m.tx + l.d * m.ty + l.ty};
    }
    // The body frame has the object's position and rotation but not its scale.
    Vec3 s = target->transform().lossyScale();
    // Scales x and y along the body's axes, offsets included: a child 1 unit out under a rigidbody
    // object of scale 2 sits 2 units from the body's origin.
    out = {m.a * s.x, m.b * s.y, m.c * s.x, m.d * s.y, m.tx * s.x, m.ty * s.y};
    return true;
}

void Collider2D::Build(bool again) {
    if (_built) return;
    _module = PhysicsModule::Current();
    // Without a current physics module the collider stays unbuilt.
    if (!_module) return;
    Rigidbody2D* rb = FindRigidbody();
    Pose pose;
    if (!ComputePose(rb, pose)) rb = nullptr;
    if (!rb) ComputePose(nullptr, pose);

    b2Body* target = nullptr;
    if (rb) {
        target = rb->body();
    } else {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        Vec3 p = transform().position();
        float r = transform().rotation();
        bd.position.Set(p.x, p.y);
        bd.angle = r * kDeg2Rad;
        _ownBody = _module->world().CreateBody(&bd);
        // Remembered so that Sync moves the static body only when the object has really moved.
        _lastPos = p.xy();
        _lastRot = r;
        target = _ownBody;
    }

    ShapeSink sink;
    sink.a = pose.a, sink.b = pose.b, sink.c = pose.c, sink.d = pose.d, sink.tx = pose.tx, sink.ty = pose.ty;
    sink.offset = _offset;
    CollectShapes(sink);
    b2FixtureDef fd;
    fd.density = _density;
    fd.friction = _friction;
    fd.restitution = _bounciness;
    fd.isSensor = _isTrigger;
    // Leads from a fixture back to its collider.
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    for (auto& s : sink.circles) {
        // CreateFixture clones the shape, so the sink can be a local variable.
        fd.shape = &s;
        if (b2Fixture* f = target->CreateFixture(&fd)) _fixtures.push_back(f);
    }
    for (auto& s : sink.polygons) {
        fd.shape = &s;
        if (b2Fixture* f = target->CreateFixture(&fd)) _fixtures.push_back(f);
    }
    // Warns once per collider, so repeated rebuilds do not fill the log.
    if (sink.rejected > 0 && !_warnedEmpty) {
        _warnedEmpty = true;
        LogWarning(gameObject().path() + ": " + typeName() + ": " + std::to_string(sink.rejected) +
                   " shape(s) too small or degenerate at this scale were left out");
    }

    _rb = rb;
    _pose = pose;
    _layer = ClampLayer(gameObject().layer);
    if (!again) ++_serial;  // a new life unless this is a rebuild
    _built = true;
    ++s_builds;
    // A rebuild is still registered, because Detach(true) does not unregister; the index test
    // prevents a second entry. The collider's own state is complete before the module and the
    // rigidbody are told.
    if (moduleIndex < 0) _module->Register(this);
    if (rb) rb->AttachCollider(this);
    _module->WakeAround(*this);
}

void Collider2D::Detach(bool keepPairs) {
    if (!_built) return;
    ContactTracker& contacts = _module->contacts();
    // Destroying fixtures makes Box2D report their touching contacts as ended. For a rebuild the
    // tracker must hold the pairs before that happens and is released once the old fixtures are
    // gone.
    if (keepPairs) contacts.Hold(this);
    // Needs the fixture pointers, so it runs before they are destroyed.
    _module->DropManualPairs(_fixtures);
    if (_ownBody) {
        _module->world().DestroyBody(_ownBody);  // with its fixtures
        _ownBody = nullptr;
    } else if (b2Body* b = _rb ? _rb->body() : nullptr) {
        for (b2Fixture* f : _fixtures) b->DestroyFixture(f);
    }
    // Box2D frees fixtures along with their body, so when the rigidbody has no body left the
    // pointers are simply dropped.
    _fixtures.clear();
    if (keepPairs) contacts.Release(this);
    Rigidbody2D* rb = _rb;
    _rb = nullptr;
    _built = false;
    // Called after the members are cleared, so the rigidbody sees a collider that is already
    // unbuilt.
    if (rb) rb->DetachCollider(this);
    if (!keepPairs) {
        contacts.Forget(this);
        _module->Unregister(this);
    }
}

// Swaps the fixtures within the same life: contact pairs are held and _serial does not change.
void Collider2D::Rebuild() {
    if (!_built) return;
    Detach(true);
    Build(true);
}

void Collider2D::SyncNow() {
    if (!_built) return;
    // The rigidbody goes first to bring its body up to date; Sync then only compares this
    // collider's pose relative to it.
    if (_rb) _rb->SyncFromTransform();
    Sync();
}

void Collider2D::SyncLayer() {
    if (_built && ClampLayer(gameObject().layer) != _layer) Sync();
}

// Joins the hook bits of the components on this object and on the rigidbody's object. The result
// is cached until the component counter or the rigidbody changes.
unsigned Collider2D::contactHooks() const {
    const Rigidbody2D* rb = attachedRigidbody();
    const std::uint64_t added = GameObject::componentsAdded();
    if (_hooksAt == added && _hooksRb == rb) return _hooks;
    unsigned hooks = 0;
    auto add = [&hooks](const GameObject& o) {
        // A component without type data counts as having every hook, so its callbacks are not
        // missed.
        for (const auto& c : o.components()) hooks |= c->state().type ? c->state().type->hooks : ~0u;
    };
    add(gameObject());
    if (rb && &rb->gameObject() != &gameObject()) add(rb->gameObject());
    _hooks = hooks;
    _hooksAt = added;
    _hooksRb = rb;
    return hooks;
}

bool Collider2D::syncedSinceChange() const { return transform().changedAt() <= _syncedAt; }

void Collider2D::Sync() {
    if (!_built) return;
    // With an unchanged transform only the layer can differ, because property setters rebuild on
    // their own.
    if (syncedSinceChange()) {
        const int layer = ClampLayer(gameObject().layer);
        if (layer == _layer) return;
        _layer = layer;
        // Refilter has Box2D check existing contacts against the filter again, without replacing
        // the fixtures.
        for (b2Fixture* f : _fixtures) f->Refilter();
        _module->WakeAround(*this);
        return;
    }
    // Stamped before the pose check, so the path that returns after a rebuild counts as synced
    // too.
    _syncedAt = Transform::Now();
    Pose pose;
    // A new scale, or movement relative to the rigidbody, alters the shapes themselves and needs
    // new fixtures. Moving together with the rigidbody leaves the pose equal and the fixtures in
    // place.
    if (!ComputePose(_rb, pose) || !(pose == _pose)) {
        Rebuild();
        return;
    }
    int layer = ClampLayer(gameObject().layer);
    if (layer != _layer) {
        _layer = layer;
        for (b2Fixture* f : _fixtures) f->Refilter();
        _module->WakeAround(*this);
    }
    // With a rigidbody the work ends here, since moving that body is not the collider's task.
    if (!_ownBody) return;
    Vec3 p = transform().position();
    float r = transform().rotation();
    // A change that leaves x, y and rotation alone, such as one in z, does not touch the body or
    // wake its surroundings.
    if (p.x == _lastPos.x && p.y == _lastPos.y && r == _lastRot) return;
    _ownBody->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    _lastPos = p.xy();
    _lastRot = r;
    _module->WakeAround(*this);
}

// ---- scene data -------------------------------------------------------------------------------

void Collider2D::Bind(ClassBinder<Collider2D>& b) {
    // These bindings write the fields directly, past the setters that clamp values, so the ranges
    // are checked on load instead.
    b.field("isTrigger", &Collider2D::_isTrigger)
        .field("offset", &Collider2D::_offset)
        .field("density", &Collider2D::_density)
        .field("friction", &Collider2D::_friction)
        .field("bounciness", &Collider2D::_bounciness)
        .order(-10)
        .checkOnLoad([](const Collider2D& c, ValidationReport& r) {
            // typeid looks at the object's actual class, so only a plain Collider2D is reported,
            // not the classes derived from it.
            if (typeid(c) == typeid(Collider2D)) r.Add("type", "Collider2D is a base; use BoxCollider2D, CircleCollider2D or PolygonCollider2D");
            if (!Finite(c._offset)) r.Add("offset", "must be finite");
            if (!(c._density >= 0) || !std::isfinite(c._density)) r.Add("density", "must be 0 or more");
            if (!(c._friction >= 0) || !std::isfinite(c._friction)) r.Add("friction", "must be 0 or more");
            if (!(c._bounciness >= 0) || !std::isfinite(c._bounciness)) r.Add("bounciness", "must be 0 or more");
        });
}
ENGINE_REGISTER_COMPONENT(Collider2D);

}  // namespace engine
