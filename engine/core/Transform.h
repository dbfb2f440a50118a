#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Affine2.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees about z) and scale of an object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner), _stamp(++s_clock) {}
    virtual ~Transform() = default;

    GameObject& gameObject() const { return *_owner; }

    Vec3 localPosition() const { return _localPosition; }
    void localPosition(Vec3 p) {
        if (Same(_localPosition, p)) return;
        _localPosition = p;
        Touch();
    }
    float localRotation() const { return _localRotation; }
    void localRotation(float degrees) {
        if (Same(_localRotation, degrees)) return;
        _localRotation = degrees;
        Touch();
    }
    Vec3 localScale() const { return _localScale; }
    void localScale(Vec3 s) {
        if (Same(_localScale, s)) return;
        _localScale = s;
        Touch();
    }

    // World space. For a RectTransform the world point of its pivot: the canvas point seen
    // through the main camera (canvas units when there is no camera); setting it moves the
    // anchored position.
    Vec3 position() const;
    void position(Vec3 p);
    float rotation() const;
    void rotation(float degrees);
    Vec3 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    Transform* parent() const;
    // Moves the object under a new parent (nullptr: the scene root). With worldPositionStays the
    // world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a relative path "A/B/C".
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    virtual bool isRect() const { return false; }

    // Change stamps on one clock shared by every transform: the last edit of this transform or
    // of any ancestor (position, rotation, scale, parent). A stamp at or below a moment read
    // from Now() means nothing on the path to the root changed since.
    std::uint64_t changedAt() const;
    static std::uint64_t Now() { return s_clock; }

private:
    friend class GameObject;
    friend struct WorldMatrixCache;
    void Touch() { _stamp = ++s_clock; }
    // Bit for bit: writing back the value a transform holds changes nothing, so its stamp stays
    // (and what synced from it need not sync again).
    static bool Same(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
    static bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

    inline static std::uint64_t s_clock = 0;
    GameObject* _owner;
    std::uint64_t _stamp;
    Vec3 _localPosition{0, 0, 0};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    // The world matrix as last worked out, valid while changedAt() is still _worldAt (0: none).
    // Kept only for chains without interface elements, whose canvas moves without stamps.
    mutable std::uint64_t _worldAt = 0;
    mutable Affine2 _world;
};

// The transform of a user-interface element: a rectangle placed against its parent's rectangle.
// Canvas units are reference pixels of the 1920x1080 canvas with y up and the origin at the
// bottom left.
class RectTransform : public Transform {
public:
    using Transform::Transform;
    bool isRect() const override { return true; }

    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    // The rectangle in the parent's local rectangle space.
    Rect LocalRect() const;
    // The rectangle on the canvas, with the scales of this element and its ancestors applied: the
    // bounding box of the rotated, mirrored rectangle (always of positive size).
    Rect WorldRect() const;
    Vec2 size() const;

    // The element's own space: canvas units before its scale and rotation, origin at the pivot.
    // The element's rectangle in it.
    Rect PivotRect() const;
    // The map from the element's own space to the canvas, through the anchors, rotations
    // (localRotation, degrees counter-clockwise) and scales (negative ones mirror) of the element
    // and its ancestors.
    Affine2 CanvasMatrix() const;
    // The pivot on the canvas (the element's centre with the default pivot).
    Vec2 canvasPivot() const;
    // The corners on the canvas of the element's bottom-left, bottom-right, top-right and top-left
    // corners (mirroring swaps where they land).
    void CanvasCorners(Vec2 out[4]) const;
    // Whether a canvas point lies in the rotated, mirrored rectangle (edges included).
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    // Moves the anchored position so that the pivot lands on a canvas point.
    void MovePivotTo(Vec2 canvasPoint);

    static constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;
};

}  // namespace engine
