/*
 * Turns positions, rotations and scales kept relative to a parent into world or canvas values, and
 * back. Plain transforms multiply local matrices up the parent chain and cache the product under
 * the stamp from changedAt; rect transforms derive their matrix from anchors, pivot and size, and
 * reach the world through CanvasMapping. The world position setter inverts the parent's mapping to
 * find the local value to store. Only x and y go through matrices, while z adds up along the
 * chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/CanvasMapping.h"

namespace engine {
namespace {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand map is applied first, so parent * child takes a child-space point outward.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A map flattened by a zero scale has no inverse; the identity is returned, which leaves
        // points unchanged and avoids dividing by zero.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// Scales first, then rotates, then moves. With scale (2, 1) and rotation 90, the local x axis (1,
// 0) lands on (0, 2) before the move.
Affine LocalMatrix(const Transform& t) {
    float r = t.localRotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 s = t.localScale(), p = t.localPosition();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Affine FromAffine2(const Affine2& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// An interface element's own space to the world: through the canvas and the main camera.
Affine RectWorldMatrix(const RectTransform& rt) {
    return FromAffine2(CanvasMapping::CanvasToWorldMatrix() * rt.CanvasMatrix());
}

}  // namespace

// One cached matrix per transform, usable only while its stamp equals the one asked for. Put
// writes through a const Transform, so even a read such as TransformPoint can change these two
// fields.
struct WorldMatrixCache {
    static bool Get(const Transform& t, std::uint64_t at, Affine& out) {
        if (t._worldAt != at) return false;
        const Affine2& w = t._world;
        out = {w.a, w.b, w.c, w.d, w.tx, w.ty};
        return true;
    }
    static void Put(const Transform& t, std::uint64_t at, const Affine& m) {
        t._world = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        t._worldAt = at;
    }
};

namespace {

Affine WorldMatrix(const Transform& t) {
    if (t.isRect()) return RectWorldMatrix(static_cast<const RectTransform&>(t));
    // The same products in the same order as without the cache, so the result is bit for bit
    // the one worked out afresh.
    const std::uint64_t at = t.changedAt();
    Affine m;
    if (WorldMatrixCache::Get(t, at, m)) return m;
    m = LocalMatrix(t);
    for (Transform* p = t.parent(); p; p = p->parent()) {
        // A rect's canvas matrix already includes its rect parents, so the walk ends here. This
        // result is not cached because it also depends on the canvas mapping, which the chain's
        // stamps don't cover.
        if (p->isRect()) return RectWorldMatrix(static_cast<const RectTransform&>(*p)) * m;
        m = LocalMatrix(*p) * m;
    }
    WorldMatrixCache::Put(t, at, m);
    return m;
}

float ParentZ(const Transform& t) {
    float z = 0;
    for (Transform* p = t.parent(); p; p = p->parent()) z += p->localPosition().z;
    return z;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    if (isRect()) {
        Vec2 w = CanvasMapping::CanvasToWorld(static_cast<const RectTransform*>(this)->canvasPivot());
        return {w.x, w.y, _localPosition.z + ParentZ(*this)};
    }
    // The local position is a point in the parent's space, so the parent's matrix applies and not
    // this transform's own. Under a parent at (10, 0), rotated 90 and scaled by 2, local (1, 0)
    // becomes (10, 2).
    Vec2 w = parent() ? WorldMatrix(*parent()).Apply(_localPosition.xy()) : _localPosition.xy();
    float z = _localPosition.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->_localPosition.z;
    return {w.x, w.y, z};
}

void Transform::position(Vec3 p) {
    if (isRect()) {
        static_cast<RectTransform*>(this)->MovePivotTo(CanvasMapping::WorldToCanvas(p.xy()));
        _localPosition.z = p.z - ParentZ(*this);
        return;
    }
    Transform* par = parent();
    if (!par) {
        localPosition(p);
        return;
    }
    Vec2 l = WorldMatrix(*par).Inverse().Apply(p.xy());
    localPosition({l.x, l.y, p.z - par->position().z});
}

// A plain sum of angles up the chain; scales, including negative ones, have no effect on it.
float Transform::rotation() const {
    float r = _localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->_localRotation;
    return r;
}

void Transform::rotation(float degrees) {
    Transform* par = parent();
    localRotation(degrees - (par ? par->rotation() : 0.0f));
}

// Multiplies axis by axis and ignores rotation, so under a parent turned by 90 degrees x still
// multiplies x.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    return s;
}

// The newest stamp among this transform and its ancestors. If a grandparent is stamped 9 and this
// one 4, the result is 9, so a matrix cached at 4 is worked out again.
std::uint64_t Transform::changedAt() const {
    std::uint64_t at = _stamp;
    for (const GameObject* o = _owner->parent(); o; o = o->parent()) at = std::max(at, o->transform()._stamp);
    return at;
}

Vec2 Transform::TransformPoint(Vec2 local) const { return WorldMatrix(*this).Apply(local); }
Vec2 Transform::InverseTransformPoint(Vec2 world) const { return WorldMatrix(*this).Inverse().Apply(world); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // These three values depend on the current parent chain, so they must be read before the
    // parent changes.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    _owner->SetParentInternal(newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        position(wp);
        rotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scaled by 2 gives local 3; under a parent scaled by 0 the 6
        // is kept.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        Touch();
    }
}

int Transform::childCount() const { return static_cast<int>(_owner->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = _owner->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* g = _owner->FindChild(path);
    return g ? &g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    // A parentless object outside a scene searches its own children, doesn't find itself there and
    // gets 0.
    const auto& list = _owner->parent() ? _owner->parent()->children()
                                        : (_owner->scene() ? _owner->scene()->roots() : _owner->children());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = _owner->parent() ? &_owner->parent()->childrenMutable()
                                  : (_owner->scene() ? &_owner->scene()->rootsMutable() : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == _owner; });
    if (it == list->end()) return;
    // Moving the holder out first keeps the object alive while its old slot is erased.
    auto holder = std::move(*it);
    list->erase(it);
    // The index counts places after removal: moving A to 2 in A, B, C gives B, C, A. Clamping also
    // lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(holder));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Vec2 RectTransform::size() const {
    const RectTransform* p = parent() ? parent()->gameObject().rectTransform() : nullptr;
    Vec2 ps = p ? p->size() : Vec2{kCanvasWidth, kCanvasHeight};
    // Anchors take a share of the parent and sizeDelta adds to it: a 200-wide parent, anchors 0.25
    // to 0.75 and a delta of 10 give 110. Equal anchors leave just the delta.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    const RectTransform* p = parent() ? parent()->gameObject().rectTransform() : nullptr;
    Vec2 ps = p ? p->size() : Vec2{kCanvasWidth, kCanvasHeight};
    Vec2 sz = size();
    // The anchor reference point inside the parent rectangle (origin at its bottom left).
    Vec2 refMin{ps.x * anchorMin.x, ps.y * anchorMin.y}, refMax{ps.x * anchorMax.x, ps.y * anchorMax.y};
    // The pivot picks a point between the two anchor positions. With anchors at 50 and 150, pivot
    // 0.5 and no offset, it is 100, so a 110-wide rectangle starts at 45.
    Vec2 ref{Lerp(refMin.x, refMax.x, pivot.x), Lerp(refMin.y, refMax.y, pivot.y)};
    Vec2 pivotPos = ref + anchoredPosition;
    return {pivotPos.x - sz.x * pivot.x, pivotPos.y - sz.y * pivot.y, sz.x, sz.y};
}

namespace {
const RectTransform* ParentRect(const RectTransform& r) {
    return r.parent() ? r.parent()->gameObject().rectTransform() : nullptr;
}
}  // namespace

Rect RectTransform::PivotRect() const {
    Vec2 sz = size();
    return {-sz.x * pivot.x, -sz.y * pivot.y, sz.x, sz.y};
}

Affine2 RectTransform::CanvasMatrix() const {
    Rect lr = LocalRect();
    float r = localRotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 s = localScale();
    // The translation is the pivot's place in the parent rectangle, so rotation and scale turn
    // about the pivot.
    Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, lr.x + lr.w * pivot.x, lr.y + lr.h * pivot.y};
    const RectTransform* p = ParentRect(*this);
    if (!p) return local;
    // The parent's rectangle space has its origin at the parent's bottom left, its own space at its pivot.
    Rect pr = p->PivotRect();
    return p->CanvasMatrix() * Affine2::Translation({pr.x, pr.y}) * local;
}

Vec2 RectTransform::canvasPivot() const { return CanvasMatrix().Apply({0, 0}); }

void RectTransform::CanvasCorners(Vec2 out[4]) const {
    Affine2 m = CanvasMatrix();
    Rect r = PivotRect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x + r.w, r.y});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x, r.y + r.h});
}

bool RectTransform::ContainsCanvasPoint(Vec2 p) const {
    Affine2 m = CanvasMatrix();
    if (m.Determinant() == 0) return false;  // scaled to nothing
    Vec2 l = m.Inverse().Apply(p);
    Rect r = PivotRect();
    // The margin is in the element's own units, so rounding in the inverse doesn't reject points
    // on the edge; at scale 2 it spans 0.002 canvas units.
    const float eps = 1e-3f;
    return l.x >= r.x - eps && l.x <= r.x + r.w + eps && l.y >= r.y - eps && l.y <= r.y + r.h + eps;
}

void RectTransform::MovePivotTo(Vec2 target) {
    Vec2 delta = target - canvasPivot();
    const RectTransform* p = ParentRect(*this);
    if (p) {
        Affine2 pm = p->CanvasMatrix();
        if (pm.Determinant() == 0) return;  // a parent scaled to nothing places nothing
        // The step is a direction, so the parent's translation must not enter. Under a parent
        // scaled by 2, a canvas step of 10 moves anchoredPosition by 5.
        delta = pm.Inverse().ApplyVector(delta);
    }
    anchoredPosition += delta;
}

// The upright box around the four canvas corners, in canvas units. A 10 by 10 square turned by 45
// degrees gives a box about 14.1 wide.
Rect RectTransform::WorldRect() const {
    Vec2 c[4];
    CanvasCorners(c);
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
