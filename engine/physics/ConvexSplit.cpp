#include "engine/physics/ConvexSplit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// True when b turns left of a->... (strictly, with a tolerance relative to the edge lengths).
bool LeftTurn(Vec2 a, Vec2 b, Vec2 c) {
    float scale = (b - a).Length() * (c - b).Length();
    return Cross(a, b, c) > 1e-6f * scale;
}

bool Collinear(Vec2 a, Vec2 b, Vec2 c) {
    float scale = (b - a).Length() * (c - b).Length();
    return std::fabs(Cross(a, b, c)) <= 1e-6f * scale;
}

// Drops repeated points (also the closing one) and points on a straight line between their
// neighbours.
std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> p;
    for (Vec2 v : in) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
        if (p.empty() || (v - p.back()).Length() > 1e-6f) p.push_back(v);
    }
    while (p.size() > 1 && (p.front() - p.back()).Length() <= 1e-6f) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            std::size_t n = p.size();
            if (Collinear(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return p;
}

bool IsConvexCcw(const std::vector<Vec2>& p) {
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!LeftTurn(p[i], p[(i + 1) % n], p[(i + 2) % n])) return false;
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inside or on the boundary of the counter-clockwise triangle.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Fans a convex counter-clockwise polygon into pieces of at most maxVertices.
void Fan(const std::vector<Vec2>& p, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    if (static_cast<int>(p.size()) <= maxVertices) {
        out.push_back(p);
        return;
    }
    std::size_t i = 1;
    while (i + 1 < p.size()) {
        std::vector<Vec2> piece{p[0]};
        std::size_t end = std::min(p.size() - 1, i + static_cast<std::size_t>(maxVertices) - 2);
        for (std::size_t k = i; k <= end; ++k) piece.push_back(p[k]);
        out.push_back(std::move(piece));
        i = end;
    }
}

using Piece = std::vector<int>;  // vertex indices, counter-clockwise

bool Convex(const Piece& piece, const std::vector<Vec2>& v) {
    std::size_t n = piece.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(v[piece[i]], v[piece[(i + 1) % n]], v[piece[(i + 2) % n]]) < -1e-9f) return false;
    return true;
}

// Joins two pieces along their shared edge when the result is convex and small enough.
bool TryMerge(const Piece& p, const Piece& q, const std::vector<Vec2>& v, int maxVertices, Piece& out) {
    std::size_t np = p.size(), nq = q.size();
    if (static_cast<int>(np + nq) - 2 > maxVertices) return false;
    for (std::size_t i = 0; i < np; ++i) {
        int u = p[i], w = p[(i + 1) % np];  // edge u->w in p
        for (std::size_t j = 0; j < nq; ++j) {
            if (q[j] != w || q[(j + 1) % nq] != u) continue;  // edge w->u in q
            Piece m;
            // p from w around to u, then q after u around to before w.
            for (std::size_t k = 0; k < np; ++k) m.push_back(p[(i + 1 + k) % np]);
            for (std::size_t k = 2; k < nq; ++k) m.push_back(q[(j + k) % nq]);
            if (!Convex(m, v)) return false;
            out = std::move(m);
            return true;
        }
    }
    return false;
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a;
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    pts.erase(std::remove_if(pts.begin(), pts.end(), [](Vec2 v) { return !std::isfinite(v.x) || !std::isfinite(v.y); }), pts.end());
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return {};
    std::vector<Vec2> h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    if (h.size() < 3) return {};
    return h;
}

std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& polygon, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> p = Clean(polygon);
    if (p.size() < 3) return out;
    float area2 = SignedArea2(p);
    if (std::fabs(area2) < 1e-12f) {
        // No net area with three non-collinear points: it crosses itself (a bow tie).
        Fan(ConvexHull(p), maxVertices, out);
        return out;
    }
    if (area2 < 0) std::reverse(p.begin(), p.end());
    if (IsConvexCcw(p)) {
        Fan(p, maxVertices, out);
        return out;
    }

    // Ear clipping.
    std::vector<Piece> pieces;
    std::vector<int> ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        bool cut = false;
        std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(p[a], p[b], p[c]) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (int r : ring) {
                if (r == a || r == b || r == c) continue;
                if (InTriangle(p[r], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) {
            // Not a simple polygon: its hull is the best convex stand-in.
            Fan(ConvexHull(p), maxVertices, out);
            return out;
        }
    }
    if (Cross(p[ring[0]], p[ring[1]], p[ring[2]]) > 0) pieces.push_back({ring[0], ring[1], ring[2]});

    // Merge neighbours while they stay convex.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Piece m;
                if (TryMerge(pieces[i], pieces[j], p, maxVertices, m)) {
                    pieces[i] = std::move(m);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    for (auto& piece : pieces) {
        std::vector<Vec2> poly;
        for (int idx : piece) poly.push_back(p[idx]);
        // Merging can leave a straight-through vertex; drop it.
        std::vector<Vec2> clean = Clean(poly);
        if (clean.size() >= 3) out.push_back(std::move(clean));
    }
    return out;
}

}  // namespace engine
