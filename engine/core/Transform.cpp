#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

Affine LocalMatrix(const Transform& t) {
    float r = t.localRotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 s = t.localScale(), p = t.localPosition();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Affine WorldMatrix(const Transform& t) {
    Affine m = LocalMatrix(t);
    for (Transform* p = t.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Vec2 w = parent() ? WorldMatrix(*parent()).Apply(_localPosition.xy()) : _localPosition.xy();
    float z = _localPosition.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->_localPosition.z;
    return {w.x, w.y, z};
}

void Transform::position(Vec3 p) {
    Transform* par = parent();
    if (!par) {
        _localPosition = p;
        Touch();
        return;
    }
    Vec2 l = WorldMatrix(*par).Inverse().Apply(p.xy());
    _localPosition = {l.x, l.y, p.z - par->position().z};
    Touch();
}

float Transform::rotation() const {
    float r = _localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->_localRotation;
    return r;
}

void Transform::rotation(float degrees) {
    Transform* par = parent();
    _localRotation = degrees - (par ? par->rotation() : 0.0f);
    Touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    return s;
}

std::uint64_t Transform::changedAt() const {
    std::uint64_t at = _stamp;
    for (const GameObject* o = _owner->parent(); o; o = o->parent()) at = std::max(at, o->transform()._stamp);
    return at;
}

Vec2 Transform::TransformPoint(Vec2 local) const { return WorldMatrix(*this).Apply(local); }
Vec2 Transform::InverseTransformPoint(Vec2 world) const { return WorldMatrix(*this).Inverse().Apply(world); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    _owner->SetParentInternal(newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        position(wp);
        rotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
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
    auto holder = std::move(*it);
    list->erase(it);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(holder));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Vec2 RectTransform::size() const {
    const RectTransform* p = parent() ? parent()->gameObject().rectTransform() : nullptr;
    Vec2 ps = p ? p->size() : Vec2{kCanvasWidth, kCanvasHeight};
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    const RectTransform* p = parent() ? parent()->gameObject().rectTransform() : nullptr;
    Vec2 ps = p ? p->size() : Vec2{kCanvasWidth, kCanvasHeight};
    Vec2 sz = size();
    // The anchor reference point inside the parent rectangle (origin at its bottom left).
    Vec2 refMin{ps.x * anchorMin.x, ps.y * anchorMin.y}, refMax{ps.x * anchorMax.x, ps.y * anchorMax.y};
    Vec2 ref{Lerp(refMin.x, refMax.x, pivot.x), Lerp(refMin.y, refMax.y, pivot.y)};
    Vec2 pivotPos = ref + anchoredPosition;
    return {pivotPos.x - sz.x * pivot.x, pivotPos.y - sz.y * pivot.y, sz.x, sz.y};
}

Rect RectTransform::WorldRect() const {
    Rect r = LocalRect();
    Vec3 s = localScale();
    // Scale about the pivot.
    float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
    r = {px - r.w * pivot.x * s.x, py - r.h * pivot.y * s.y, r.w * s.x, r.h * s.y};
    const RectTransform* p = parent() ? parent()->gameObject().rectTransform() : nullptr;
    if (!p) return r;
    Rect pr = p->WorldRect();
    Vec2 psz = p->size();
    float sx = psz.x != 0 ? pr.w / psz.x : 1, sy = psz.y != 0 ? pr.h / psz.y : 1;
    return {pr.x + r.x * sx, pr.y + r.y * sy, r.w * sx, r.h * sy};
}

}  // namespace engine
