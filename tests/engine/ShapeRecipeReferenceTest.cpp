// The recipe rasteriser against a plain reference: every pixel sampled on the same 4x4 grid with
// simple distance formulas, no tiles and no shortcuts. Whole-tile shortcuts that misjudge a
// tile show up here as blocks of wrong pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/ShapeRecipe.h"

using nlohmann::json;

namespace {

// Turns the recipe's degrees into radians, as in rotation * kPi / 180.
constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

// Projects p onto the line through a and b and clamps the position t to 0..1, so a point past an
// end is measured to that end. A segment of no length gets t = 0 instead of a division by zero:
// with a = b = (0,0) and p = (3,4) the result is 5.
double SegDist(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Signed distance to a closed polygon: negative inside, positive outside. The size comes from the
// nearest edge and the sign from counting edge crossings, so overlapping parts follow the even-odd
// rule.
double PolyDist(const std::vector<Pt>& pts, Pt p) {
    double best = 1e300;
    bool inside = false;
    // j trails i and starts at the last point, which brings in the closing edge from last to
    // first.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        best = std::min(best, SegDist(p, pts[j], pts[i]));
        const Pt a = pts[j], b = pts[i];
        // Counts edges crossed by a ray going right from p. The uneven comparison (> on both ends)
        // counts a corner at the ray's height once and skips level edges, which also keeps b.y -
        // a.y from being zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

// Distance to an ellipse by a search of its parameter in 2-degree steps, refined by halving.
double EllipseDist(double cx, double cy, double a, double b, Pt p) {
    // The 180 directions are worked out once and shared by later calls, since this runs sixteen
    // times for each pixel.
    static const std::vector<std::pair<double, double>> kDirs = [] {
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i < 180; ++i) v.emplace_back(std::cos(i * kPi / 90), std::sin(i * kPi / 90));
        return v;
    }();
    const double x = p.x - cx, y = p.y - cy;
    auto at = [&](double t) { return std::hypot(x - a * std::cos(t), y - b * std::sin(t)); };
    double bestT = 0, best = 1e300;
    // The coarse scan finds the right neighbourhood first; halving alone could settle on a wrong
    // local minimum of the distance.
    for (int i = 0; i < 180; ++i) {
        const double d = std::hypot(x - a * kDirs[i].first, y - b * kDirs[i].second);
        if (d < best) best = d, bestT = i * kPi / 90;
    }
    // Starts at 1 degree, half the scan's spacing, and halves about 28 times until the step is
    // below 1e-10 radians. Both candidates are taken around the best angle held when the step
    // began.
    for (double step = kPi / 180; step > 1e-10; step /= 2)
        for (double t : {bestT - step, bestT + step})
            if (const double d = at(t); d < best) best = d, bestT = t;
    // The search gives only a size; the sign comes from the ellipse equation, which is below 1 for
    // points inside.
    return (x * x) / (a * a) + (y * y) / (b * b) < 1 ? -best : best;
}

// Signed distance to a rounded box centred on the origin, with half sizes hx, hy. It measures to a
// box shrunk by r and then takes r off again. With hx = hy = 10 and r = 4, the point (10,0) gives
// 0, on the border, while (10,10) gives hypot(4,4) - 4 = 1.66, outside the cut corner.
double BoxDist(double px, double py, double hx, double hy, double r) {
    const double qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
    // The first term is nonzero only outside the shrunk box, the second only inside it, so one
    // formula serves both.
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

double Num(const json& s, const char* k, double fallback = 0) { return s.contains(k) ? s[k].get<double>() : fallback; }

// A bad colour fails the test but does not stop it, because gtest's ASSERT macros cannot be used
// in a function that returns a value.
engine::Color Col(const json& v) {
    engine::Color c;
    std::string why;
    EXPECT_TRUE(engine::ParseColor(v, c, why)) << why;
    return c;
}

// Builds a function giving the signed distance to one shape: negative inside, zero on the border.
// The numbers are captured by value, so the JSON is read once and not for each sample. A kind not
// named here is treated as a line.
std::function<double(Pt)> ReferenceDistance(const json& s) {
    const std::string kind = s["shape"];
    if (kind == "circle") {
        const double cx = Num(s, "cx"), cy = Num(s, "cy"), r = Num(s, "r");
        return [=](Pt p) { return std::hypot(p.x - cx, p.y - cy) - r; };
    }
    if (kind == "rect") {
        const double x = Num(s, "x"), y = Num(s, "y"), w = Num(s, "w"), h = Num(s, "h");
        // A radius larger than half the shorter side is cut down to it, so BoxDist never gets a
        // negative shrunk size: a 30 by 10 box with radius 8 uses 5.
        const double r = std::min({Num(s, "radius"), w / 2, h / 2});
        return [=](Pt p) { return BoxDist(p.x - x - w / 2, p.y - y - h / 2, w / 2, h / 2, r); };
    }
    if (kind == "ellipse") {
        const double cx = Num(s, "cx"), cy = Num(s, "cy"), a = Num(s, "rx"), b = Num(s, "ry");
        return [=](Pt p) { return EllipseDist(cx, cy, a, b, p); };
    }
    if (kind == "polygon" || kind == "star") {
        std::vector<Pt> pts;
        if (kind == "polygon") {
            for (const auto& q : s["points"]) pts.push_back({q[0].get<double>(), q[1].get<double>()});
        } else {
            const int n = s["points"];
            // Minus a quarter turn puts the first tip straight up, since y grows downwards. Even k
            // are tips and odd k the notches between, so five points give ten corners 36 degrees
            // apart.
            const double start = Num(s, "rotation") * kPi / 180 - kPi / 2;
            for (int k = 0; k < 2 * n; ++k) {
                const double a = start + k * kPi / n, r = k % 2 ? Num(s, "inner") : Num(s, "outer");
                pts.push_back({Num(s, "cx") + r * std::cos(a), Num(s, "cy") + r * std::sin(a)});
            }
        }
        return [=](Pt p) { return PolyDist(pts, p); };
    }
    // line
    const Pt a{Num(s, "x1"), Num(s, "y1")}, b{Num(s, "x2"), Num(s, "y2")};
    const double half = Num(s, "width", 1) / 2;
    if (s.value("cap", "round") == "round") return [=](Pt p) { return SegDist(p, a, b) - half; };
    // A butt line is a box turned along the line, so its two ends must differ: the length is a
    // divisor here.
    const double len = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    return [=](Pt p) {
        const double dx = p.x - mx, dy = p.y - my;
        return BoxDist(dx * ux + dy * uy, -dx * uy + dy * ux, len / 2, half, 0);
    };
}

engine::Bitmap Reference(const json& recipe) {
    engine::Bitmap img(recipe["size"][0], recipe["size"][1]);
    for (const json& s : recipe["shapes"]) {
        const auto dist = ReferenceDistance(s);
        const bool hasOutline = s.contains("outline");
        // A shape with neither fill nor outline is filled white, but one with only an outline
        // keeps an empty inside.
        const bool hasFill = s.contains("fill") || !hasOutline;
        const engine::Color fill = s.contains("fill") ? Col(s["fill"]) : engine::Color{1, 1, 1, 1};
        const engine::Color ring = hasOutline ? Col(s["outline"]) : engine::Color{};
        // Without an outline the width is 0, so samples with d <= 0 all count as fill and nRing
        // stays 0.
        const double w = hasOutline ? Num(s, "outlineWidth", 1) : 0;
        for (int py = 0; py < img.height; ++py)
            for (int px = 0; px < img.width; ++px) {
                int nFill = 0, nRing = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double d = dist({px + (sx + 0.5) / 4, py + (sy + 0.5) / 4});
                        // The ring lies wholly inside the border. For a circle of radius 40 with a
                        // ring of 12, distances from 28 up to 40 are ring and the rest inwards is
                        // fill.
                        if (d <= -w) ++nFill;
                        else if (d <= 0) ++nRing;
                    }
                const double fa = hasFill ? fill.a * nFill / 16.0 : 0, oa = hasOutline ? ring.a * nRing / 16.0 : 0;
                // Skipping empty pixels also keeps the colour mix below from dividing by zero.
                if (fa + oa <= 0) continue;
                const double a = fa + oa;
                // Fill and ring go in as one colour weighted by alpha. Blended one after the
                // other, two opaque halves would give alpha 0.75 instead of 1.
                img.BlendPixel(px, py,
                               {float((fill.r * fa + ring.r * oa) / a), float((fill.g * fa + ring.g * oa) / a),
                                float((fill.b * fa + ring.b * oa) / a), float(a)},
                               1.0f);
            }
    }
    return img;
}

}  // namespace

TEST(ShapeRecipeReferenceTest, MatchesThePlainSampler) {
    struct Case {
        const char* name;
        int w, h;
        json shapes;
        int maxDiff;  // largest channel difference allowed: the ellipse's distance is an estimate, one sample in 16
    };
    const Case cases[] = {
        {"large opaque rounded box with a wide ring (whole fill and ring tiles)", 160, 120,
         {{{"shape", "rect"}, {"x", 6.5}, {"y", 5}, {"w", 147}, {"h", 108}, {"radius", 30}, {"fill", "#C8894A"},
           {"outline", "#5A3A1A"}, {"outlineWidth", 17}}},
         0},
        {"translucent boxes over each other", 128, 96,
         {{{"shape", "rect"}, {"x", 0}, {"y", 0}, {"w", 100}, {"h", 80}, {"fill", "#00000033"}},
          {{"shape", "rect"}, {"x", 20}, {"y", 10}, {"w", 108}, {"h", 86}, {"radius", 9}, {"fill", "#3070F0A0"},
           {"outline", "#FFFFFF80"}, {"outlineWidth", 3}}},
         0},
        {"ring only, no fill", 96, 96,
         {{{"shape", "circle"}, {"cx", 48}, {"cy", 47.3}, {"r", 40}, {"outline", "#FF0000"}, {"outlineWidth", 12}}},
         0},
        {"circle reaching past the canvas", 64, 64,
         {{{"shape", "circle"}, {"cx", 60}, {"cy", 10}, {"r", 30}, {"fill", "#20C040"}}},
         0},
        {"thin translucent shadow ellipse", 200, 24,
         {{{"shape", "ellipse"}, {"cx", 100}, {"cy", 12}, {"rx", 88.2}, {"ry", 6}, {"fill", "#00000030"}}},
         16},
        {"outlined ellipse", 120, 90,
         {{{"shape", "ellipse"}, {"cx", 60}, {"cy", 45}, {"rx", 50}, {"ry", 30}, {"fill", "#E8A33C"},
           {"outline", "#3A2415"}, {"outlineWidth", 6}}},
         16},
        {"concave polygon, even-odd", 100, 100,
         {{{"shape", "polygon"}, {"points", {{5, 5}, {95, 10}, {50, 50}, {90, 95}, {10, 90}}}, {"fill", "#8040C0"},
           {"outline", "#000000"}, {"outlineWidth", 2}}},
         0},
        {"star turned", 100, 100,
         {{{"shape", "star"}, {"cx", 50}, {"cy", 52}, {"points", 5}, {"outer", 45}, {"inner", 18}, {"rotation", 17},
           {"fill", "#FFD700"}}},
         0},
        {"round and butt lines", 120, 60,
         {{{"shape", "line"}, {"x1", 10}, {"y1", 10}, {"x2", 110}, {"y2", 20}, {"width", 7}, {"fill", "#101010"}},
          {{"shape", "line"}, {"x1", 10}, {"y1", 50}, {"x2", 110}, {"y2", 30}, {"width", 9}, {"cap", "butt"},
           {"fill", "#A0A0FFC0"}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json recipe{{"size", {c.w, c.h}}, {"shapes", c.shapes}};
        std::string error;
        const auto got = engine::RasteriseRecipe(recipe, error);
        ASSERT_TRUE(got) << error;
        const engine::Bitmap want = Reference(recipe);
        // The loop below indexes both buffers with one counter, so a size mismatch has to stop the
        // test here.
        ASSERT_EQ(got->image.pixels.size(), want.pixels.size());
        int worst = 0, differing = 0, drawn = 0;
        for (size_t i = 0; i < want.pixels.size(); ++i) {
            const int d = std::abs(int(got->image.pixels[i]) - int(want.pixels[i]));
            worst = std::max(worst, d);
            // Counts channel bytes, not pixels, while drawn counts pixels through their alpha byte
            // (i % 4 == 3).
            differing += d > 0;
            drawn += i % 4 == 3 && want.pixels[i] > 0;
        }
        // Two empty pictures would match perfectly, so more than a twentieth of the reference's
        // pixels must be painted: over 240 for the 200 by 24 case.
        EXPECT_GT(drawn, c.w * c.h / 20) << "the case draws too little to tell anything";
        EXPECT_LE(worst, c.maxDiff);
        // The estimate-based ellipse may differ at a few ring-edge samples, never in blocks.
        EXPECT_LE(differing, int(want.pixels.size() / 100));
    }
}
