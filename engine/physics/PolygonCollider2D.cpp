/*
 * Keeps a list of outlines and the convex pieces cut from them, which are what the collider hands
 * over as shapes. Outlines come from scene data in Awake, from code through the setters, or from
 * tracing a sprite. Each change to the outlines must be followed by Recut and then, in the
 * setters, by ShapeChanged, so that the shapes are rebuilt from the new pieces. The _loaded flag
 * marks that the outlines are settled and the scene data is no longer to be read.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/ConvexSplit.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void PolygonCollider2D::Awake() {
    // The setters also set _loaded, so outlines given by code before Awake are not overwritten by
    // the scene data or the sprite.
    if (_loaded) return;
    _loaded = true;
    if (_paths.empty() && !_points.empty()) _paths.push_back(_points);
    Recut();
    if (_generateFromSprite) GenerateFromSprite();
}

void PolygonCollider2D::Recut() {
    _pieces.clear();
    // Each outline is cut on its own, so one inside another adds area and does not make a hole. An
    // outline with fewer than 3 points gives no pieces.
    for (auto& path : _paths)
        for (auto& piece : SplitConvex(path, 8)) _pieces.push_back(std::move(piece));
}

void PolygonCollider2D::pathCount(int count) {
    if (count < 0) count = 0;
    _paths.resize(static_cast<std::size_t>(count));
    _loaded = true;
    Recut();
    ShapeChanged();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vec2> none;
    // Before loading, index 0 answers with the scene data's points. Other missing indices get a
    // shared empty list, which keeps the returned reference valid.
    if (index < 0 || index >= static_cast<int>(_paths.size())) return index == 0 && _paths.empty() && !_loaded ? _points : none;
    return _paths[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> pts) {
    if (index < 0 || index > 1024) {
        LogWarning("PolygonCollider2D.SetPath: path index " + std::to_string(index) + " is out of range");
        return;
    }
    // Setting index 3 with one outline present grows the list to 4 and leaves 1 and 2 empty.
    if (index >= static_cast<int>(_paths.size())) _paths.resize(static_cast<std::size_t>(index) + 1);
    _paths[static_cast<std::size_t>(index)] = std::move(pts);
    _loaded = true;
    Recut();
    ShapeChanged();
}

void PolygonCollider2D::points(std::vector<Vec2> value) {
    _points = value;
    _paths.clear();
    _paths.push_back(std::move(value));
    _loaded = true;
    Recut();
    ShapeChanged();
}

bool PolygonCollider2D::GenerateFromSprite() {
    auto* r = gameObject().GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) {
        LogWarning(gameObject().path() + ": PolygonCollider2D: generating from the sprite needs a SpriteRenderer with a sprite on the same object");
        return false;
    }
    return GenerateFromSprite(*r->sprite);
}

bool PolygonCollider2D::GenerateFromSprite(const Sprite& sprite) {
    const Bitmap* image = sprite.image.get();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        LogWarning("PolygonCollider2D: sprite '" + sprite.id + "' has no pixels to trace");
        return false;
    }
    float ppu = sprite.pixelsPerUnit > 0 && std::isfinite(sprite.pixelsPerUnit) ? sprite.pixelsPerUnit : 100.0f;
    // The clamp comes before the cast, since 300 would otherwise wrap to 44. The minimum of 1
    // keeps fully transparent pixels out.
    auto threshold = static_cast<std::uint8_t>(std::clamp(_alphaThreshold, 1, 255));
    float tolerance = _tolerance >= 0 && std::isfinite(_tolerance) ? _tolerance : 1.5f;
    auto traced = TraceConvexPieces(*image, threshold, tolerance, 8);
    // Pixels (y down from the top-left corner) to local units around the pivot (y up).
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    const float px = sprite.pivot.x * w, py = sprite.pivot.y * h;
    std::vector<std::vector<Vec2>> paths;
    paths.reserve(traced.size());
    for (auto& piece : traced) {
        std::vector<Vec2> path;
        path.reserve(piece.size());
        // For a 100 by 50 image with pivot (0.5, 0.5) and 100 pixels per unit, the top-left corner
        // (0, 0) becomes (-0.5, 0.25). Flipping y reverses the winding, which SplitConvex accepts.
        for (auto& v : piece) path.push_back({(v.x - px) / ppu, ((h - v.y) - py) / ppu});
        paths.push_back(std::move(path));
    }
    _paths = std::move(paths);
    _loaded = true;
    Recut();
    ShapeChanged();
    return true;
}

void PolygonCollider2D::CollectShapes(ShapeSink& sink) const {
    // Recut limits pieces to 8 vertices, Box2D's default maximum for a polygon.
    for (auto& piece : _pieces) sink.Polygon(piece.data(), static_cast<int>(piece.size()));
}

void PolygonCollider2D::Bind(ClassBinder<PolygonCollider2D>& b) {
    b.base<Collider2D>()
        .field("points", &PolygonCollider2D::_points)
        .field("generateFromSprite", &PolygonCollider2D::_generateFromSprite)
        .field("alphaThreshold", &PolygonCollider2D::_alphaThreshold)
        .field("tolerance", &PolygonCollider2D::_tolerance)
        .checkOnLoad([](const PolygonCollider2D& c, ValidationReport& r) {
            if (c._generateFromSprite && !c._points.empty()) r.Add("points", "give either points or generateFromSprite, not both");
            if (!c._generateFromSprite && c._points.size() < 3) r.Add("points", "needs at least 3 points (or generateFromSprite: true)");
            for (Vec2 p : c._points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    r.Add("points", "must be finite");
                    break;
                }
            if (c._alphaThreshold < 1 || c._alphaThreshold > 255) r.Add("alphaThreshold", "must be 1..255");
            // The negated comparison also catches NaN. The setters do not check their values, so
            // GenerateFromSprite guards the threshold and tolerance again.
            if (!(c._tolerance >= 0) || !std::isfinite(c._tolerance)) r.Add("tolerance", "must be 0 or more pixels");
        });
}
ENGINE_REGISTER_COMPONENT(PolygonCollider2D);

}  // namespace engine
