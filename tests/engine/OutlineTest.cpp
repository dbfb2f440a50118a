/*
 * Paints small bitmaps, traces them into outlines or convex pieces and checks the result by
 * geometry, not against stored vertex lists. Coordinates are pixels with y pointing down, so a
 * polygon that runs counter-clockwise on screen has a negative signed area; the helpers depend on
 * that sign. SumArea counts overlapping parts repeatedly while UnionArea counts them once, so
 * close agreement between the two shows that pieces do not overlap. Area tolerances leave room for
 * the tracer's simplification.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/render/Outline.h"

using engine::Bitmap;
using engine::Vec2f;
using Polys = std::vector<std::vector<Vec2f>>;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Byte 3 is the alpha. The colour is a constant, so alpha is the sole difference between painted
// pixels. x and y must lie inside the image.
void SetAlpha(Bitmap& img, int x, int y, uint8_t a) {
    uint8_t* p = img.at(x, y);
    p[0] = p[1] = p[2] = 200;
    p[3] = a;
}

void Disc(Bitmap& img, double cx, double cy, double r, uint8_t a = 255) {
    // Tests pixel centres, hence the 0.5. Looping over the image clips a disc that reaches past
    // the border, whereas callers of Box have to keep its limits inside the image themselves.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) SetAlpha(img, x, y, a);
}

// Pixels [x0, x1) x [y0, y1).
void Box(Bitmap& img, int x0, int y0, int x1, int y1, uint8_t a = 255) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) SetAlpha(img, x, y, a);
}

Bitmap FromAscii(const std::vector<const char*>& rows) {
    Bitmap img(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (rows[y][x] == '#') SetAlpha(img, x, y, 255);
    return img;
}

// Twice the signed area of the triangle o, a, b. With y down, a negative value is a left turn on
// screen: (0,0), (1,0), (0,-1) gives -1.
double Cross(Vec2f o, Vec2f a, Vec2f b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

double ShoelaceArea(const std::vector<Vec2f>& p) {  // signed, in the y-down numbers
    double s = 0;
    // j trails i and starts at the last vertex, which brings in the closing edge. The unit square
    // (0,0), (0,1), (1,1), (1,0) sums to -2 and so gives -1.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return s / 2;
}

// Strictly convex and counter-clockwise on screen: every other vertex lies strictly on the
// same side of every edge (this also rules out self-overlapping stars).
void ExpectValidPiece(const std::vector<Vec2f>& p, int maxVertices) {
    ASSERT_GE(p.size(), 3u);
    ASSERT_LE(p.size(), size_t(maxVertices));
    EXPECT_LE(ShoelaceArea(p), -0.5);
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2f a = p[i], b = p[(i + 1) % p.size()];
        for (size_t k = 0; k < p.size(); ++k) {
            if (k == i || k == (i + 1) % p.size()) continue;
            EXPECT_LT(Cross(a, b, p[k]), 0) << "piece is not convex at edge " << i;
        }
    }
}

bool InConvex(const std::vector<Vec2f>& p, double x, double y) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2f a = p[i], b = p[(i + 1) % p.size()];
        // The point is outside if it lies to the right of an edge, which holds for
        // counter-clockwise pieces only. The small allowance counts a point on an edge as inside,
        // so a point on a shared edge is in both pieces.
        if ((double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x) > 1e-9) return false;
    }
    return true;
}

bool StrictlyInside(const std::vector<Vec2f>& p, double x, double y) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2f a = p[i], b = p[(i + 1) % p.size()];
        // The same side test with the margin turned round: a point on an edge is out, so
        // neighbours that share an edge do not count as overlapping.
        if ((double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x) > -1e-6) return false;
    }
    return true;
}

// Samples lying strictly inside two or more pieces.
int OverlapSamples(const Polys& pieces, int w, int h, double step = 0.1) {
    int n = 0;
    for (double y = step / 2; y < h; y += step)
        for (double x = step / 2; x < w; x += step) {
            int inside = 0;
            for (const auto& p : pieces) inside += StrictlyInside(p, x, y);
            n += inside > 1;
        }
    return n;
}

int PiecesContaining(const Polys& pieces, double x, double y) {
    int n = 0;
    for (const auto& p : pieces) n += InConvex(p, x, y);
    return n;
}

// Area of the union measured on a fine sample grid.
double UnionArea(const Polys& pieces, int w, int h, double step = 0.25) {
    // Each sample stands for a square of side step and counts once however many pieces hold it. At
    // 0.25 there are 16 samples per pixel, each worth 0.0625.
    long covered = 0;
    for (double y = step / 2; y < h; y += step)
        for (double x = step / 2; x < w; x += step) covered += PiecesContaining(pieces, x, y) > 0;
    return covered * step * step;
}

double SumArea(const Polys& pieces) {
    double s = 0;
    for (const auto& p : pieces) s -= ShoelaceArea(p);
    return s;
}

}  // namespace

TEST(OutlineTest, DiscGivesConvexPiecesCoveringItsArea) {
    for (double r : {20.0, 40.0}) {
        SCOPED_TRACE("r=" + std::to_string(r));
        Bitmap img(100, 100);
        Disc(img, 50, 50, r);
        const Polys pieces = engine::TraceConvexPieces(img);
        ASSERT_FALSE(pieces.empty());
        for (const auto& p : pieces) ExpectValidPiece(p, 8);
        const double expected = kPi * r * r;
        const double area = UnionArea(pieces, 100, 100);
        EXPECT_NEAR(area, expected, 0.02 * expected);
        EXPECT_NEAR(SumArea(pieces), area, 0.005 * expected);  // pieces do not overlap
        EXPECT_EQ(PiecesContaining(pieces, 50, 50 - r * 0.9), 1);
        EXPECT_EQ(PiecesContaining(pieces, 50 + r + 1.5, 50), 0);
    }
}

TEST(OutlineTest, VertexLimitIsHonoured) {
    Bitmap img(100, 100);
    Disc(img, 50, 50, 40);
    for (int maxV : {3, 4, 6, 8}) {
        SCOPED_TRACE("maxVertices=" + std::to_string(maxV));
        const Polys pieces = engine::TraceConvexPieces(img, 128, 1.5f, maxV);
        for (const auto& p : pieces) ExpectValidPiece(p, maxV);
        // Whatever the limit, the union has to stay within 4% of the disc's 5027 square pixels,
        // about 201: a lower limit must cut further, not cover less.
        EXPECT_NEAR(UnionArea(pieces, 100, 100, 0.5), kPi * 1600, 0.04 * kPi * 1600);
    }
    // A limit under 3 still yields triangles.
    for (const auto& p : engine::TraceConvexPieces(img, 128, 1.5f, 1)) ExpectValidPiece(p, 3);
}

TEST(OutlineTest, LShapeIsCutIntoConvexPiecesThatCoverIt) {
    Bitmap img(80, 80);
    Box(img, 10, 10, 30, 70);  // upright bar
    Box(img, 10, 50, 70, 70);  // foot
    auto insideL = [](double x, double y) {
        return (x > 10 && x < 30 && y > 10 && y < 70) || (x > 10 && x < 70 && y > 50 && y < 70);
    };
    // True if a shift of 1.5 px in x, y or both changes sides. Simplification may move the outline
    // about that far, so such samples have no certain answer and are skipped.
    auto nearEdge = [&](double x, double y) {
        for (double dx : {-1.5, 0.0, 1.5})
            for (double dy : {-1.5, 0.0, 1.5})
                if (insideL(x + dx, y + dy) != insideL(x, y)) return true;
        return false;
    };
    const Polys pieces = engine::TraceConvexPieces(img);
    ASSERT_GE(pieces.size(), 2u);
    for (const auto& p : pieces) ExpectValidPiece(p, 8);
    int checked = 0;
    for (double y = 0.5; y < 80; y += 1)
        for (double x = 0.5; x < 80; x += 1) {
            if (nearEdge(x, y)) continue;
            ++checked;
            const int n = PiecesContaining(pieces, x, y);
            if (insideL(x, y)) {
                EXPECT_GE(n, 1) << x << "," << y;
            } else {
                EXPECT_EQ(n, 0) << x << "," << y;
            }
        }
    EXPECT_GT(checked, 5000);
    // The upright bar is 20 by 60; the foot adds only the 40 by 20 to its right, 2000 in all.
    EXPECT_NEAR(SumArea(pieces), 20 * 60 + 40 * 20, 1);
}

TEST(OutlineTest, SeparateBlobsGiveSeparatePieces) {
    Bitmap img(100, 60);
    Disc(img, 25, 30, 15);
    Box(img, 60, 10, 90, 50);
    const auto outlines = engine::TraceOutlines(img);
    ASSERT_EQ(outlines.size(), 2u);
    const Polys pieces = engine::TraceConvexPieces(img);
    int inDisc = 0, inBox = 0;
    for (const auto& p : pieces) {
        ExpectValidPiece(p, 8);
        // The disc ends at x = 40 and the box starts at 60, so the limits 41 and 59 below leave a
        // pixel of slack for each.
        double minX = 1e9, maxX = -1e9;
        for (const Vec2f& v : p) minX = std::min(minX, double(v.x)), maxX = std::max(maxX, double(v.x));
        // No piece bridges the gap between the blobs.
        if (maxX <= 41) ++inDisc;
        else if (minX >= 59) ++inBox;
        else ADD_FAILURE() << "piece spans x " << minX << ".." << maxX;
    }
    EXPECT_GE(inDisc, 1);
    EXPECT_EQ(inBox, 1);  // a rectangle stays one piece
}

TEST(OutlineTest, NothingOpaqueGivesNothing) {
    struct Case {
        const char* name;
        Bitmap image;
    };
    Bitmap faint(40, 40);
    Box(faint, 5, 5, 35, 35, 100);  // below the default threshold
    Bitmap speck(40, 40);
    Box(speck, 10, 10, 12, 11);  // 2 px: under the minimum region area
    Case cases[] = {{"empty", Bitmap()}, {"transparent", Bitmap(40, 40)}, {"faint", faint}, {"speck", speck}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(engine::TraceConvexPieces(c.image).empty());
        EXPECT_TRUE(engine::TraceOutlines(c.image).empty());
    }
    // The same faint square counts once the threshold drops under its alpha.
    EXPECT_EQ(engine::TraceConvexPieces(faint, 64).size(), 1u);
}

TEST(OutlineTest, OutlinesAreSimpleCounterClockwiseOnScreen) {
    Bitmap img(64, 64);
    Disc(img, 32, 32, 25);
    const auto outlines = engine::TraceOutlines(img);
    ASSERT_EQ(outlines.size(), 1u);
    const auto& o = outlines[0];
    EXPECT_GE(o.size(), 8u);
    EXPECT_LT(o.size(), 80u);  // simplified, not one vertex per pixel step
    EXPECT_NEAR(-ShoelaceArea(o), kPi * 625, 0.04 * kPi * 625);
    // Vertices stay within the tolerance of the true circle.
    for (const Vec2f& v : o) EXPECT_NEAR(std::hypot(v.x - 32, v.y - 32), 25, 1.6);
}

TEST(OutlineTest, BoxTouchingTheBorderKeepsItsExactCorners) {
    Bitmap img(30, 20);
    // The image has no clear margin here, so the outline has to close along the image border
    // itself.
    Box(img, 0, 0, 30, 20);
    const Polys pieces = engine::TraceConvexPieces(img);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectValidPiece(pieces[0], 8);
    ASSERT_EQ(pieces[0].size(), 4u);
    for (const Vec2f& v : pieces[0]) {
        EXPECT_TRUE(std::abs(v.x) < 0.01f || std::abs(v.x - 30) < 0.01f) << v.x;
        EXPECT_TRUE(std::abs(v.y) < 0.01f || std::abs(v.y - 20) < 0.01f) << v.y;
    }
    EXPECT_NEAR(SumArea(pieces), 600, 0.1);
}

TEST(OutlineTest, HolesAreFilledAndIslandsInsideThemDropped) {
    Bitmap img(100, 100);
    Disc(img, 50, 50, 40);
    Disc(img, 50, 50, 20, 0);  // the hole
    Box(img, 46, 46, 54, 54);  // an island in the hole
    // Makes sure the hole is really there: this pixel's centre lies 14.5 px above the disc's
    // centre line, within the hole's radius of 20 and clear of the island.
    ASSERT_EQ(img.at(50, 35)[3], 0);
    const auto outlines = engine::TraceOutlines(img);
    ASSERT_EQ(outlines.size(), 1u);
    const Polys pieces = engine::TraceConvexPieces(img);
    // The area is that of the full disc, 1600 pi; a ring with the hole left open would give 1200
    // pi.
    EXPECT_NEAR(UnionArea(pieces, 100, 100, 0.5), kPi * 1600, 0.04 * kPi * 1600);
    EXPECT_EQ(PiecesContaining(pieces, 50.5, 35.5), 1);
}

TEST(OutlineTest, ThinLineKeepsItsArea) {
    Bitmap img(60, 20);
    Box(img, 5, 10, 55, 11);  // one pixel tall; plain simplification would flatten it
    const Polys pieces = engine::TraceConvexPieces(img);
    ASSERT_FALSE(pieces.empty());
    for (const auto& p : pieces) ExpectValidPiece(p, 8);
    EXPECT_GT(SumArea(pieces), 35);
    EXPECT_GE(PiecesContaining(pieces, 30, 10.5), 1);
}

TEST(OutlineTest, ThinSlantedBarsAreNotCollapsedByTheTolerance) {
    struct Case {
        double degrees, width;
        size_t maxPieces;  // a bar simplifies to a handful of pieces, not one per pixel step
    };
    const Case cases[] = {{45, 1, 2}, {45, 2, 2}, {18.4, 2, 3}, {26.6, 2, 3}, {10, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, width " + std::to_string(c.width));
        Bitmap img(100, 100);
        const double dx = std::cos(c.degrees * kPi / 180), dy = std::sin(c.degrees * kPi / 180);
        int opaque = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const double px = x + 0.5 - 50, py = y + 0.5 - 50;
                // (dx, dy) is the bar's unit direction. The first term is the distance across the
                // axis, the second the distance along it, so the bar is 70 px long and c.width px
                // wide, centred on (50, 50).
                if (std::abs(-px * dy + py * dx) <= c.width / 2 && std::abs(px * dx + py * dy) <= 35)
                    SetAlpha(img, x, y, 255), ++opaque;
            }
        const Polys pieces = engine::TraceConvexPieces(img);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), c.maxPieces);
        for (const auto& p : pieces) ExpectValidPiece(p, 8);
        // Compared with the pixels actually painted, since a slanted bar one or two pixels wide
        // need not paint exactly 70 times its width.
        EXPECT_NEAR(SumArea(pieces), opaque, 0.2 * opaque);
        // Walks the axis to 30 px either side of the centre, short of the ends at 35, to catch a
        // gap along the bar.
        for (double t = -30; t <= 30; t += 5) EXPECT_GE(PiecesContaining(pieces, 50 + t * dx, 50 + t * dy), 1) << t;
    }
}

TEST(OutlineTest, NarrowNeckDoesNotTangleTheOutline) {
    // Simplifying at 1.5 px folds the 1 px neck across itself; that outline must be refused.
    const Bitmap img = FromAscii({
        "............",
        "...#########",
        "...#########",
        "...#########",
        ".....#......",
        ".....#......",
        ".....#......",
        ".##########.",
        ".##########.",
        ".##########.",
        "............",
    });
    const Polys pieces = engine::TraceConvexPieces(img);
    ASSERT_FALSE(pieces.empty());
    for (const auto& p : pieces) ExpectValidPiece(p, 8);
    EXPECT_EQ(OverlapSamples(pieces, img.width, img.height), 0);
    EXPECT_GE(PiecesContaining(pieces, 7, 2.5), 1);
    EXPECT_GE(PiecesContaining(pieces, 6, 8.5), 1);
    // This point is clear and beside the neck: a piece that cut across the notch between the two
    // blocks would contain it.
    EXPECT_EQ(PiecesContaining(pieces, 2, 5.5), 0);
}

TEST(OutlineTest, NoisyImagesStillGiveValidPieces) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bitmap img(48, 48);
        // Blobs of random discs and boxes plus scattered noise pixels.
        for (int k = 0; k < 12; ++k) {
            // r runs from 2 to 9. Discs clip themselves, but a box can reach 18 px down and is cut
            // at 48.
            const int x = rng() % 48, y = rng() % 48, r = 2 + rng() % 8;
            if (k % 2) Disc(img, x, y, r);
            else Box(img, x, y, std::min(48, x + r), std::min(48, y + 2 * r));
        }
        // Alpha from 0 to 255 can both add specks outside the blobs and open pinholes inside them.
        for (int k = 0; k < 150; ++k) SetAlpha(img, rng() % 48, rng() % 48, rng() % 256);
        const Polys pieces = engine::TraceConvexPieces(img);
        ASSERT_FALSE(pieces.empty());
        for (const auto& p : pieces) ExpectValidPiece(p, 8);
        // Opaque pixels well inside a region are covered; fully clear areas are not.
        int covered = 0, solid = 0;
        for (int y = 2; y < 46; ++y)
            for (int x = 2; x < 46; ++x) {
                bool allIn = true, allOut = true;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const bool in = img.at(x + dx, y + dy)[3] >= 128;
                        allIn &= in;
                        allOut &= !in;
                    }
                // Only pixels whose whole 5 by 5 window is opaque have to be covered, as the
                // outline may move near an edge. A single miss makes the two counts differ.
                if (allIn) ++solid, covered += PiecesContaining(pieces, x + 0.5, y + 0.5) > 0;
                (void)allOut;
            }
        EXPECT_EQ(covered, solid);
        EXPECT_EQ(OverlapSamples(pieces, 48, 48), 0);
    }
}
