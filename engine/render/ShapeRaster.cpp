#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace engine::recipe {
namespace {

constexpr int kSamples = 4;              // supersampling grid per pixel side
constexpr double kUniformMargin = 0.75;  // > half a pixel diagonal: whole pixel on one side
constexpr int kTile = 8;                 // pixels per tile side for the whole-tile tests
constexpr double kPi = 3.14159265358979323846;

// Bounds of the true signed distance at a point (negative inside).
struct Range {
    double lo, hi;
};

struct Box {
    double x0, y0, x1, y1;
};

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double SegmentDistanceSq(P2 p, P2 a, P2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

double RoundedBoxDistance(double px, double py, double hx, double hy, double r) {
    const double qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return Length(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// A shape whose distance function is exact, so it also bounds itself.
template <class F>
struct Exact {
    F f;
    double operator()(double x, double y) const { return f(x, y); }
    Range Bounds(double x, double y) const {
        const double d = f(x, y);
        return {d, d};
    }
};
template <class F>
Exact(F) -> Exact<F>;

// Nearest point on the ellipse by a few fixed-point steps on the evolute, then the Euclidean
// distance to it. That is an estimate, so whole tiles are judged by Bounds instead: with
// g = |(x/a, y/b)|, the true distance lies within |g - 1| * [min(a,b), max(a,b)].
struct Ellipse {
    static constexpr bool kEstimated = true;
    double cx, cy, a, b;

    double operator()(double px, double py) const {
        const double x = std::abs(px - cx), y = std::abs(py - cy);
        double tx = 0.7071067811865476, ty = 0.7071067811865476;
        for (int i = 0; i < 4; ++i) {
            const double ex = (a * a - b * b) * tx * tx * tx / a;
            const double ey = (b * b - a * a) * ty * ty * ty / b;
            const double rx = a * tx - ex, ry = b * ty - ey;
            const double qx = x - ex, qy = y - ey;
            const double r = Length(rx, ry), q = std::max(Length(qx, qy), 1e-12);
            tx = std::clamp((qx * r / q + ex) / a, 0.0, 1.0);
            ty = std::clamp((qy * r / q + ey) / b, 0.0, 1.0);
            const double t = Length(tx, ty);
            if (t < 1e-12) break;
            tx /= t;
            ty /= t;
        }
        const double dist = Length(x - a * tx, y - b * ty);
        return (x * x) / (a * a) + (y * y) / (b * b) < 1.0 ? -dist : dist;
    }

    // The side of the edge, exactly, from the ellipse's equation.
    bool Inside(double px, double py) const {
        const double x = px - cx, y = py - cy;
        return (x * x) / (a * a) + (y * y) / (b * b) < 1.0;
    }

    Range Bounds(double px, double py) const {
        const double g = Length((px - cx) / a, (py - cy) / b);
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (g >= 1) return {(g - 1) * lo, (g - 1) * hi};
        return {-(1 - g) * hi, -(1 - g) * lo};
    }
};

// Even-odd filling; the distance is to the nearest edge.
struct Polygon {
    std::vector<P2> pts;

    double operator()(double x, double y) const {
        double best = std::numeric_limits<double>::max();
        bool inside = false;
        const P2 p{x, y};
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const P2 a = pts[j], b = pts[i];
            best = std::min(best, SegmentDistanceSq(p, a, b));
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        const double d = std::sqrt(best);
        return inside ? -d : d;
    }
    Range Bounds(double x, double y) const {
        const double d = (*this)(x, y);
        return {d, d};
    }
};

Box BoundsOf(const std::vector<P2>& pts) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const P2& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The colour a pixel gets from its fill and ring coverage; nullopt when it stays untouched.
std::optional<Color> Mix(const Paint& paint, double fill, double ring) {
    if (!paint.hasFill) fill = 0;
    if (!paint.hasOutline) ring = 0;
    const double fa = paint.fill.a * fill, oa = paint.outline.a * ring;
    const double alpha = fa + oa;
    if (alpha <= 0) return std::nullopt;
    return Color{static_cast<float>((paint.fill.r * fa + paint.outline.r * oa) / alpha),
                 static_cast<float>((paint.fill.g * fa + paint.outline.g * oa) / alpha),
                 static_cast<float>((paint.fill.b * fa + paint.outline.b * oa) / alpha),
                 static_cast<float>(alpha)};
}

// Blends one colour over a run of pixels. Neighbours usually hold the same bytes, so the last
// result is reused when the pixel under it repeats.
class RunBlender {
public:
    RunBlender(Bitmap& img, Color c) : _img(img), _c(c) {
        if (c.a >= 1.0f) {  // an opaque colour replaces whatever is under it
            Bitmap probe(1, 1);
            probe.BlendPixel(0, 0, c, 1.0f);
            std::memcpy(&_lastOut, probe.pixels.data(), 4);
            _opaque = true;
        }
    }
    void Row(int x0, int x1, int y) {
        uint8_t* p = _img.at(x0, y);
        if (_opaque) {
            for (int x = x0; x <= x1; ++x, p += 4) std::memcpy(p, &_lastOut, 4);
            return;
        }
        for (int x = x0; x <= x1; ++x, p += 4) {
            uint32_t under;
            std::memcpy(&under, p, 4);
            if (!_have || under != _lastUnder) {
                _img.BlendPixel(x, y, _c, 1.0f);
                _lastUnder = under;
                std::memcpy(&_lastOut, p, 4);
                _have = true;
            } else {
                std::memcpy(p, &_lastOut, 4);
            }
        }
    }

private:
    Bitmap& _img;
    Color _c;
    bool _have = false, _opaque = false;
    uint32_t _lastUnder = 0, _lastOut = 0;
};

// Coverage of the fill region (d <= -w) and the outline ring (-w < d <= 0), composited over.
// Pixels well inside or outside take their class from the centre distance, edge pixels from
// a grid of samples. Whole tiles are classified at once when the distance bounds at the tile
// centre allow it (a distance changes by at most the distance moved).
// A box edge as a whole pixel within [lo, hi]; NaN counts as lo. Shapes far off the picture
// (or of any size a recipe can write) must not overflow the conversion.
inline int EdgePixel(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}

template <class Shape>
void DrawShape(Bitmap& img, const Shape& dist, Box box, const Paint& paint) {
    const int x0 = std::max(0, EdgePixel(std::floor(box.x0), -1, img.width + 1) - 1);
    const int y0 = std::max(0, EdgePixel(std::floor(box.y0), -1, img.height + 1) - 1);
    const int x1 = std::min(img.width - 1, EdgePixel(std::ceil(box.x1), -2, img.width) + 1);
    const int y1 = std::min(img.height - 1, EdgePixel(std::ceil(box.y1), -2, img.height) + 1);
    const double w = paint.hasOutline ? paint.outlineWidth : 0.0;
    const std::optional<Color> fillColor = Mix(paint, 1, 0), ringColor = Mix(paint, 0, 1);

    auto pixel = [&](int px, int py) {
        if constexpr (requires { Shape::kEstimated; }) {
            // The cheap bounds settle most pixels of a thin ellipse the way the estimate would.
            const Range r = dist.Bounds(px + 0.5, py + 0.5);
            if (r.lo > kUniformMargin) return;
            if (!paint.hasOutline) {
                if (r.hi < -kUniformMargin) {
                    if (fillColor) img.BlendPixel(px, py, *fillColor, 1.0f);
                    return;
                }
                // Without a ring only the side of each sample counts, which needs no distance.
                int inside = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        inside += dist.Inside(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                if (const auto mixed = Mix(paint, double(inside) / (kSamples * kSamples), 0))
                    img.BlendPixel(px, py, *mixed, 1.0f);
                return;
            }
        }
        const double d = dist(px + 0.5, py + 0.5);
        if (d > kUniformMargin) return;
        double fill = 0, ring = 0;
        const bool uniform = d < -kUniformMargin && (!paint.hasOutline || std::abs(d + w) > kUniformMargin);
        if (uniform) {
            (d <= -w ? fill : ring) = 1;
        } else {
            int nFill = 0, nRing = 0;
            auto sample = [&](int sx, int sy) {
                const double ds = dist(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                if (ds <= -w) ++nFill;
                else if (ds <= 0) ++nRing;
            };
            if constexpr (requires { Shape::kEstimated; }) {
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) sample(sx, sy);
            } else {
                // Each 2x2 quarter of the grid lies within kQuarterReach of its centre, so an exact
                // distance there settles all four samples when it is clear of both edges.
                constexpr int kHalf = kSamples / 2;
                constexpr double kQuarterReach = 0.17677669529663688 + 1e-9;  // (1/8) * sqrt(2)
                for (int qy = 0; qy < 2; ++qy)
                    for (int qx = 0; qx < 2; ++qx) {
                        const double dq = dist(px + (qx + 0.5) / 2, py + (qy + 0.5) / 2);
                        if (dq > kQuarterReach) continue;
                        if (dq < -kQuarterReach && (!paint.hasOutline || std::abs(dq + w) > kQuarterReach)) {
                            (dq <= -w ? nFill : nRing) += kHalf * kHalf;
                            continue;
                        }
                        for (int sy = qy * kHalf; sy < (qy + 1) * kHalf; ++sy)
                            for (int sx = qx * kHalf; sx < (qx + 1) * kHalf; ++sx) sample(sx, sy);
                    }
            }
            fill = double(nFill) / (kSamples * kSamples);
            ring = double(nRing) / (kSamples * kSamples);
        }
        if (const auto mixed = Mix(paint, fill, ring)) img.BlendPixel(px, py, *mixed, 1.0f);
    };

    for (int ty = y0; ty <= y1; ty += kTile) {
        const int tyEnd = std::min(ty + kTile - 1, y1);
        for (int tx = x0; tx <= x1; tx += kTile) {
            const int txEnd = std::min(tx + kTile - 1, x1);
            // Centre of the tile's pixel centres, and the farthest pixel centre from it.
            const double cx = (tx + txEnd) / 2.0 + 0.5, cy = (ty + tyEnd) / 2.0 + 0.5;
            const double reach = Length((txEnd - tx) / 2.0, (tyEnd - ty) / 2.0);
            const Range r = dist.Bounds(cx, cy);
            if (r.lo - reach > kUniformMargin) continue;  // wholly outside
            const std::optional<Color>* whole = nullptr;
            if (r.hi + reach < -kUniformMargin) {
                if (!paint.hasOutline || r.hi + w + reach < -kUniformMargin) whole = &fillColor;
                else if (r.lo + w - reach > kUniformMargin) whole = &ringColor;
            }
            if (whole) {
                if (!whole->has_value()) continue;
                RunBlender blend(img, **whole);
                for (int py = ty; py <= tyEnd; ++py) blend.Row(tx, txEnd, py);
                continue;
            }
            for (int py = ty; py <= tyEnd; ++py)
                for (int px = tx; px <= txEnd; ++px) pixel(px, py);
        }
    }
}
}  // namespace

void RasterRect(Bitmap& img, double x, double y, double w, double h, double radius, const Paint& paint) {
    const double hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    const double r = std::min({radius, hx, hy});
    DrawShape(img, Exact{[=](double px, double py) { return RoundedBoxDistance(px - cx, py - cy, hx, hy, r); }},
              {x, y, x + w, y + h}, paint);
}

void RasterCircle(Bitmap& img, double cx, double cy, double r, const Paint& paint) {
    DrawShape(img, Exact{[=](double px, double py) { return Length(px - cx, py - cy) - r; }},
              {cx - r, cy - r, cx + r, cy + r}, paint);
}

void RasterEllipse(Bitmap& img, double cx, double cy, double rx, double ry, const Paint& paint) {
    DrawShape(img, Ellipse{cx, cy, rx, ry},
              {cx - rx, cy - ry, cx + rx, cy + ry}, paint);
}

void RasterPolygon(Bitmap& img, std::vector<P2> pts, const Paint& paint) {
    const Box box = BoundsOf(pts);
    DrawShape(img, Polygon{std::move(pts)}, box, paint);
}

void RasterStar(Bitmap& img, double cx, double cy, int count, double outer, double inner, double rotation,
                const Paint& paint) {
    // First tip points up; positive rotation turns clockwise on screen (y down).
    std::vector<P2> pts;
    const double start = rotation * kPi / 180.0 - kPi / 2;
    for (int k = 0; k < 2 * count; ++k) {
        const double a = start + k * kPi / count, r = (k % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    const Box box = BoundsOf(pts);
    DrawShape(img, Polygon{std::move(pts)}, box, paint);
}

void RasterLine(Bitmap& img, double x1, double y1, double x2, double y2, double width, bool roundCaps,
                const Paint& paint) {
    const double half = width / 2, len = std::hypot(x2 - x1, y2 - y1);
    const P2 a{x1, y1}, b{x2, y2};
    const Box box{std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
                  std::max(y1, y2) + half};
    if (roundCaps) {
        DrawShape(img, Exact{[=](double px, double py) { return std::sqrt(SegmentDistanceSq({px, py}, a, b)) - half; }},
                  box, paint);
    } else {
        const double ux = (x2 - x1) / len, uy = (y2 - y1) / len, mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        DrawShape(img, Exact{[=](double px, double py) {
                      const double dx = px - mx, dy = py - my;
                      return RoundedBoxDistance(dx * ux + dy * uy, -dx * uy + dy * ux, len / 2, half, 0);
                  }},
                  box, paint);
    }
}

}  // namespace engine::recipe
