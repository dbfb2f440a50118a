#include "engine/render/ShapeRecipe.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/Fonts.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kSamples = 4;              // supersampling grid per pixel side
constexpr double kUniformMargin = 0.75;  // > half a pixel diagonal: whole pixel on one side
constexpr int kTile = 8;                 // pixels per tile side for the whole-tile tests
constexpr double kPi = 3.14159265358979323846;

struct P2 {
    double x, y;
};

// Bounds of the true signed distance at a point (negative inside).
struct Range {
    double lo, hi;
};

struct Paint {
    bool hasFill = true;
    Color fill;
    bool hasOutline = false;
    Color outline;
    double outlineWidth = 1;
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
    RunBlender(Bitmap& img, Color c) : img_(img), c_(c) {
        if (c.a >= 1.0f) {  // an opaque colour replaces whatever is under it
            Bitmap probe(1, 1);
            probe.BlendPixel(0, 0, c, 1.0f);
            std::memcpy(&lastOut_, probe.pixels.data(), 4);
            opaque_ = true;
        }
    }
    void Row(int x0, int x1, int y) {
        uint8_t* p = img_.at(x0, y);
        if (opaque_) {
            for (int x = x0; x <= x1; ++x, p += 4) std::memcpy(p, &lastOut_, 4);
            return;
        }
        for (int x = x0; x <= x1; ++x, p += 4) {
            uint32_t under;
            std::memcpy(&under, p, 4);
            if (!have_ || under != lastUnder_) {
                img_.BlendPixel(x, y, c_, 1.0f);
                lastUnder_ = under;
                std::memcpy(&lastOut_, p, 4);
                have_ = true;
            } else {
                std::memcpy(p, &lastOut_, 4);
            }
        }
    }

private:
    Bitmap& img_;
    Color c_;
    bool have_ = false, opaque_ = false;
    uint32_t lastUnder_ = 0, lastOut_ = 0;
};

// Coverage of the fill region (d <= -w) and the outline ring (-w < d <= 0), composited over.
// Pixels well inside or outside take their class from the centre distance, edge pixels from
// a grid of samples. Whole tiles are classified at once when the distance bounds at the tile
// centre allow it (a distance changes by at most the distance moved).
template <class Shape>
void DrawShape(Bitmap& img, const Shape& dist, Box box, const Paint& paint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
    const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(box.x1)) + 1);
    const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(box.y1)) + 1);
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

// Labels hold their own SDL_ttf reference and keep their opened fonts (by size and weight) for
// the rest of the process, so the fonts stay valid when other users quit theirs. Recipes are
// drawn on one thread.
class LabelFonts {
public:
    ~LabelFonts() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (started_) TTF_Quit();
    }
    bool Start(std::string& error) {
        if (started_) return true;
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf failed to start: ") + TTF_GetError();
            return false;
        }
        started_ = true;
        return true;
    }
    TTF_Font* Open(const std::string& path, int size, bool bold) {
        TTF_Font*& font = fonts_[{size, bold}];
        if (!font) font = TTF_OpenFont(path.c_str(), size);
        return font;
    }

private:
    bool started_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

LabelFonts& Fonts() {
    static LabelFonts fonts;
    return fonts;
}

// Draws a text surface's alpha as coverage of `color` with its top-left at (left, top).
bool BlitCoverage(Bitmap& img, SDL_Surface* text, int left, int top, Color color) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) img.BlendPixel(left + x, top + y, color, row[x * 4 + 3] / 255.0f);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Reads one entry of "shapes", prefixing every error with where it is.
class ShapeReader {
public:
    ShapeReader(const json& j, std::string where, std::string& error)
        : j_(j), where_(std::move(where)), error_(error) {}

    bool Fail(const std::string& message) {
        error_ = where_ + ": " + message;
        return false;
    }

    bool OnlyKeys(std::initializer_list<const char*> allowed) {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            const std::string& key = it.key();
            if (key.empty() || key[0] == '_') continue;  // comments
            bool known = false;
            for (const char* name : {"shape", "fill", "outline", "outlineWidth"}) known |= key == name;
            for (const char* name : allowed) known |= key == name;
            if (!known) return Fail("unknown key '" + key + "'");
        }
        return true;
    }

    bool Has(const char* key) const { return j_.contains(key); }

    // Any finite number; `fallback` is used when the key is absent and not required.
    bool Number(const char* key, double& out, bool required = true, double fallback = 0) {
        if (!j_.contains(key)) {
            if (required) return Fail(std::string("missing '") + key + "'");
            out = fallback;
            return true;
        }
        const json& v = j_.at(key);
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            return Fail(std::string("'") + key + "' must be a number");
        out = v.get<double>();
        return true;
    }

    bool Positive(const char* key, double& out, bool required = true, double fallback = 1) {
        if (!Number(key, out, required, fallback)) return false;
        if (out <= 0) return Fail(std::string("'") + key + "' must be a positive number");
        return true;
    }

    bool Integer(const char* key, int& out, int lo, int hi, bool required, int fallback) {
        if (!j_.contains(key)) {
            if (required) return Fail(std::string("missing '") + key + "'");
            out = fallback;
            return true;
        }
        const json& v = j_.at(key);
        const double d = v.is_number() ? v.get<double>() : -1e300;
        if (!v.is_number() || d != std::floor(d) || d < lo || d > hi)
            return Fail(std::string("'") + key + "' must be an integer in " + std::to_string(lo) +
                        ".." + std::to_string(hi));
        out = static_cast<int>(d);
        return true;
    }

    bool Bool(const char* key, bool& out, bool fallback) {
        out = fallback;
        if (!j_.contains(key)) return true;
        if (!j_.at(key).is_boolean()) return Fail(std::string("'") + key + "' must be true or false");
        out = j_.at(key).get<bool>();
        return true;
    }

    bool ReadPaint(Paint& paint) {
        std::string why;
        paint.hasOutline = j_.contains("outline");
        if (paint.hasOutline && !ParseColor(j_.at("outline"), paint.outline, why))
            return Fail("outline: " + why);
        if (!paint.hasOutline && j_.contains("outlineWidth"))
            return Fail("'outlineWidth' given without 'outline'");
        if (!Positive("outlineWidth", paint.outlineWidth, false, 1)) return false;
        // Without a fill an outlined shape is only its ring; a bare shape is white.
        paint.hasFill = j_.contains("fill") || !paint.hasOutline;
        if (j_.contains("fill") && !ParseColor(j_.at("fill"), paint.fill, why)) return Fail("fill: " + why);
        return true;
    }

    bool Points(std::vector<P2>& out) {
        if (!j_.contains("points") || !j_.at("points").is_array())
            return Fail("'points' must be an array of [x,y] pairs");
        const json& pts = j_.at("points");
        if (pts.size() < 3 || pts.size() > 10000) return Fail("'points' needs 3..10000 points");
        for (size_t i = 0; i < pts.size(); ++i) {
            const json& p = pts[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
                return Fail("points[" + std::to_string(i) + "] must be [x,y] numbers");
            out.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        return true;
    }

    const json& Raw() const { return j_; }

private:
    const json& j_;
    std::string where_;
    std::string& error_;
};

bool DrawRect(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double x, y, w, h, radius;
    if (!in.OnlyKeys({"x", "y", "w", "h", "radius"}) || !in.Number("x", x) || !in.Number("y", y) ||
        !in.Positive("w", w) || !in.Positive("h", h) || !in.Number("radius", radius, false, 0))
        return false;
    if (radius < 0) return in.Fail("'radius' must not be negative");
    const double hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    const double r = std::min({radius, hx, hy});
    DrawShape(img, Exact{[=](double px, double py) { return RoundedBoxDistance(px - cx, py - cy, hx, hy, r); }},
              {x, y, x + w, y + h}, paint);
    return true;
}

bool DrawCircle(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, r;
    if (!in.OnlyKeys({"cx", "cy", "r"}) || !in.Number("cx", cx) || !in.Number("cy", cy) ||
        !in.Positive("r", r))
        return false;
    DrawShape(img, Exact{[=](double px, double py) { return Length(px - cx, py - cy) - r; }},
              {cx - r, cy - r, cx + r, cy + r}, paint);
    return true;
}

bool DrawEllipse(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, rx, ry;
    if (!in.OnlyKeys({"cx", "cy", "rx", "ry"}) || !in.Number("cx", cx) || !in.Number("cy", cy) ||
        !in.Positive("rx", rx) || !in.Positive("ry", ry))
        return false;
    DrawShape(img, Ellipse{cx, cy, rx, ry},
              {cx - rx, cy - ry, cx + rx, cy + ry}, paint);
    return true;
}

bool DrawPolygon(Bitmap& img, ShapeReader& in, const Paint& paint) {
    std::vector<P2> pts;
    if (!in.OnlyKeys({"points"}) || !in.Points(pts)) return false;
    const Box box = BoundsOf(pts);
    DrawShape(img, Polygon{std::move(pts)}, box, paint);
    return true;
}

bool DrawStar(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, outer, inner, rotation;
    int count;
    if (!in.OnlyKeys({"cx", "cy", "points", "outer", "inner", "rotation"}) || !in.Number("cx", cx) ||
        !in.Number("cy", cy) || !in.Integer("points", count, 2, 1000, true, 5) ||
        !in.Positive("outer", outer) || !in.Positive("inner", inner) ||
        !in.Number("rotation", rotation, false, 0))
        return false;
    // First tip points up; positive rotation turns clockwise on screen (y down).
    std::vector<P2> pts;
    const double start = rotation * kPi / 180.0 - kPi / 2;
    for (int k = 0; k < 2 * count; ++k) {
        const double a = start + k * kPi / count, r = (k % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    const Box box = BoundsOf(pts);
    DrawShape(img, Polygon{std::move(pts)}, box, paint);
    return true;
}

bool DrawLine(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double x1, y1, x2, y2, width;
    if (!in.OnlyKeys({"x1", "y1", "x2", "y2", "width", "cap"}) || !in.Number("x1", x1) ||
        !in.Number("y1", y1) || !in.Number("x2", x2) || !in.Number("y2", y2) ||
        !in.Positive("width", width, false, 1))
        return false;
    bool round = true;
    if (in.Has("cap")) {
        const json& cap = in.Raw().at("cap");
        if (cap == "butt") round = false;
        else if (cap != "round") return in.Fail("'cap' must be \"round\" or \"butt\"");
    }
    const double half = width / 2, len = std::hypot(x2 - x1, y2 - y1);
    if (!round && len <= 0) return in.Fail("a butt-capped line needs two distinct end points");
    const P2 a{x1, y1}, b{x2, y2};
    const Box box{std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
                  std::max(y1, y2) + half};
    if (round) {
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
    return true;
}

bool DrawLabel(Bitmap& img, ShapeReader& in, const Paint& paint) {
    if (!in.OnlyKeys({"text", "x", "y", "centred", "fontSize", "bold"})) return false;
    if (!in.Has("text") || !in.Raw().at("text").is_string()) return in.Fail("'text' must be a string");
    const std::string text = in.Raw().at("text").get<std::string>();
    int fontSize;
    bool bold, centred;
    double x, y;
    if (!in.Integer("fontSize", fontSize, 1, 1024, false, 16) || !in.Bool("bold", bold, false) ||
        !in.Bool("centred", centred, !in.Has("x") && !in.Has("y")))
        return false;
    if (!in.Number("x", x, !centred, img.width / 2.0) || !in.Number("y", y, !centred, img.height / 2.0))
        return false;
    if (text.empty()) return true;

    std::string why;
    if (!Fonts().Start(why)) return in.Fail(why);
    const std::string path = DefaultFontPath(bold, why);
    if (path.empty()) return in.Fail(why);
    TTF_Font* font = Fonts().Open(path, fontSize, bold);
    if (!font) return in.Fail("cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontWrappedAlign(font, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    const int ring = paint.hasOutline ? std::max(1, static_cast<int>(std::lround(paint.outlineWidth))) : 0;
    SDL_Surface* stroke = nullptr;
    if (ring > 0) {
        TTF_SetFontOutline(font, ring);
        stroke = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
        TTF_SetFontOutline(font, 0);
    }
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    bool ok = body && (ring == 0 || stroke);
    if (!ok) {
        in.Fail(std::string("cannot render text: ") + TTF_GetError());
    } else {
        const int left = static_cast<int>(std::lround(centred ? x - body->w / 2.0 : x));
        const int top = static_cast<int>(std::lround(centred ? y - body->h / 2.0 : y));
        if (stroke) ok = BlitCoverage(img, stroke, left - ring, top - ring, paint.outline);
        if (ok && paint.hasFill) ok = BlitCoverage(img, body, left, top, paint.fill);
        if (!ok) in.Fail(std::string("cannot read rendered text: ") + SDL_GetError());
    }
    SDL_FreeSurface(stroke);
    SDL_FreeSurface(body);
    return ok;
}

bool DrawOne(Bitmap& img, const json& entry, size_t index, std::string& error) {
    const std::string where = "shapes[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        error = where + ": must be an object";
        return false;
    }
    if (!entry.contains("shape") || !entry.at("shape").is_string()) {
        error = where + ": missing \"shape\" name";
        return false;
    }
    const std::string kind = entry.at("shape").get<std::string>();
    using Drawer = bool (*)(Bitmap&, ShapeReader&, const Paint&);
    static const std::pair<const char*, Drawer> kDrawers[] = {
        {"rect", DrawRect},       {"circle", DrawCircle}, {"ellipse", DrawEllipse},
        {"polygon", DrawPolygon}, {"star", DrawStar},     {"line", DrawLine},
        {"label", DrawLabel}};
    ShapeReader in(entry, where + " (" + kind + ")", error);
    Paint paint;
    for (const auto& [name, draw] : kDrawers)
        if (kind == name) return in.ReadPaint(paint) && draw(img, in, paint);
    error = where + ": unknown shape '" + kind + "'";
    return false;
}

bool ReadSize(const json& recipe, int& w, int& h, std::string& error) {
    const char* message = "size must be two positive integers [w,h]";
    if (!recipe.contains("size") || !recipe.at("size").is_array() || recipe.at("size").size() != 2) {
        error = message;
        return false;
    }
    double dims[2];
    for (int i = 0; i < 2; ++i) {
        const json& v = recipe.at("size")[i];
        dims[i] = v.is_number() ? v.get<double>() : 0;
        if (!v.is_number() || !std::isfinite(dims[i]) || dims[i] != std::floor(dims[i]) || dims[i] < 1) {
            error = message;
            return false;
        }
    }
    if (dims[0] > kMaxRecipeSide || dims[1] > kMaxRecipeSide) {
        error = "size " + std::to_string(static_cast<long long>(dims[0])) + "x" +
                std::to_string(static_cast<long long>(dims[1])) + " is above the " +
                std::to_string(kMaxRecipeSide) + " pixel limit";
        return false;
    }
    w = static_cast<int>(dims[0]);
    h = static_cast<int>(dims[1]);
    return true;
}

}  // namespace

std::optional<RecipeResult> RasteriseRecipe(const json& recipe, std::string& error) {
    if (!recipe.is_object()) {
        error = "recipe must be a JSON object";
        return std::nullopt;
    }
    int w = 0, h = 0;
    if (!ReadSize(recipe, w, h, error)) return std::nullopt;
    RecipeResult result;
    if (recipe.contains("pixelsPerUnit")) {
        const json& v = recipe.at("pixelsPerUnit");
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0) {
            error = "pixelsPerUnit must be a positive number";
            return std::nullopt;
        }
        result.pixelsPerUnit = v.get<float>();
    }
    if (recipe.contains("pivot")) {
        const json& v = recipe.at("pivot");
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
            error = "pivot must be two numbers [x,y]";
            return std::nullopt;
        }
        result.pivotX = v[0].get<float>();
        result.pivotY = v[1].get<float>();
    }
    result.image = Bitmap(w, h);
    if (recipe.contains("shapes")) {
        const json& shapes = recipe.at("shapes");
        if (!shapes.is_array()) {
            error = "shapes must be an array";
            return std::nullopt;
        }
        for (size_t i = 0; i < shapes.size(); ++i)
            if (!DrawOne(result.image, shapes[i], i, error)) return std::nullopt;
    }
    return result;
}

}  // namespace engine
