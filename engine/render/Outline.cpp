#include "engine/render/Outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

struct P {
    double x, y;
};
// Closed polygon; internally counter-clockwise in the numeric sense (positive shoelace area).
using Ring = std::vector<P>;

constexpr double kMinRegionArea = 4.0;
constexpr double kMinPieceArea = 0.5;
constexpr double kMinVertexGap = 0.5;
constexpr double kMaxAreaChange = 0.2;  // simplification may change a region's area this much

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

double SignedArea(const Ring& r) {
    double s = 0;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) s += r[j].x * r[i].y - r[i].x * r[j].y;
    return s / 2;
}

// Straight or back-tracking corner: the turn is negligible next to the edge lengths.
bool IsFlat(P a, P b, P c) {
    return std::abs(Cross(a, b, c)) <= 1e-7 * Dist(a, b) * Dist(b, c) + 1e-12;
}

bool PointInRing(P p, const Ring& r) {
    bool inside = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > p.y) != (r[j].y > p.y) &&
            p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            inside = !inside;
    return inside;
}

// ---- marching squares over pixel centres -------------------------------------------------
//
// Samples sit at pixel centres of the image padded by one clear pixel on every side;
// sample (i, j) is pixel (i-1, j-1), at (i-0.5, j-0.5). Crossings are interpolated on the
// alpha values, so contours of distinct regions never touch.

struct CellSegments {
    int count = 0;
    int from[2] = {0, 0}, to[2] = {0, 0};  // local edges: 0 top, 1 right, 2 bottom, 3 left
};

// table[corner bits][centre inside]; bits: 1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left.
struct SegmentTable {
    CellSegments cells[16][2];

    SegmentTable() {
        const P corner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const P mid[4] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
        for (int bits = 0; bits < 16; ++bits)
            for (int joined = 0; joined < 2; ++joined) {
                CellSegments& cs = cells[bits][joined];
                bool in[4];
                for (int k = 0; k < 4; ++k) in[k] = (bits >> k) & 1;
                // Orient every segment with the inside on its left (positive cross product).
                auto add = [&](int ea, int eb, int ref) {
                    const bool flip = (Cross(mid[ea], mid[eb], corner[ref]) > 0) != in[ref];
                    cs.from[cs.count] = flip ? eb : ea;
                    cs.to[cs.count] = flip ? ea : eb;
                    ++cs.count;
                };
                int crossing[4], n = 0;
                for (int k = 0; k < 4; ++k)
                    if (in[k] != in[(k + 1) % 4]) crossing[n++] = k;
                if (n == 2) {
                    int ref = 0;
                    while (!in[ref]) ++ref;
                    add(crossing[0], crossing[1], ref);
                } else if (n == 4) {
                    // Saddle: cut off the corners that are not joined through the centre.
                    for (int k = 0; k < 4; ++k)
                        if (in[k] != bool(joined)) add((k + 3) % 4, k, k);
                }
            }
    }
};

class ContourTracer {
public:
    ContourTracer(const Bitmap& image, uint8_t threshold)
        : _img(image), _w(image.width + 2), _h(image.height + 2), _level(threshold - 0.5),
          _pad(threshold > 0 ? 0.0 : -1.0) {}

    // Every closed contour: outer boundaries have positive area, holes negative.
    std::vector<Ring> TraceAll() {
        std::vector<Ring> rings;
        if (_img.width <= 0 || _img.height <= 0) return rings;
        _visited.assign(static_cast<size_t>(_w) * _h * 2, false);
        for (int j = 0; j < _h; ++j)
            for (int i = 0; i < _w; ++i)
                for (int vertical = 0; vertical < 2; ++vertical) {
                    const long long id = EdgeId(i, j, vertical);
                    if (!_visited[id] && Crosses(id)) {
                        Ring r = Walk(id);
                        if (r.size() >= 3) rings.push_back(std::move(r));
                    }
                }
        return rings;
    }

private:
    double Value(int i, int j) const {
        const int x = i - 1, y = j - 1;
        return _img.Contains(x, y) ? _img.at(x, y)[3] : _pad;
    }
    bool Inside(int i, int j) const { return Value(i, j) > _level; }

    long long EdgeId(int i, int j, int vertical) const { return (static_cast<long long>(j) * _w + i) * 2 + vertical; }

    void Ends(long long id, int& i0, int& j0, int& i1, int& j1) const {
        const long long cell = id / 2;
        i0 = static_cast<int>(cell % _w);
        j0 = static_cast<int>(cell / _w);
        i1 = i0 + (id % 2 == 0 ? 1 : 0);
        j1 = j0 + (id % 2 == 0 ? 0 : 1);
    }

    bool Crosses(long long id) const {
        int i0, j0, i1, j1;
        Ends(id, i0, j0, i1, j1);
        return i1 < _w && j1 < _h && Inside(i0, j0) != Inside(i1, j1);
    }

    P Crossing(long long id) const {
        int i0, j0, i1, j1;
        Ends(id, i0, j0, i1, j1);
        const double a = Value(i0, j0), b = Value(i1, j1);
        const double t = (_level - a) / (b - a);
        return {i0 - 0.5 + t * (i1 - i0), j0 - 0.5 + t * (j1 - j0)};
    }

    long long CellEdge(int ci, int cj, int local) const {
        switch (local) {
            case 0: return EdgeId(ci, cj, 0);
            case 1: return EdgeId(ci + 1, cj, 1);
            case 2: return EdgeId(ci, cj + 1, 0);
            default: return EdgeId(ci, cj, 1);
        }
    }

    const CellSegments& SegmentsOf(int ci, int cj) const {
        static const SegmentTable table;
        const int bits = (Inside(ci, cj) ? 1 : 0) | (Inside(ci + 1, cj) ? 2 : 0) |
                         (Inside(ci + 1, cj + 1) ? 4 : 0) | (Inside(ci, cj + 1) ? 8 : 0);
        const double centre = (Value(ci, cj) + Value(ci + 1, cj) + Value(ci + 1, cj + 1) + Value(ci, cj + 1)) / 4;
        return table.cells[bits][centre >= _level ? 1 : 0];  // ties join diagonal pixels
    }

    // The contour leaves a crossing through the one adjacent cell whose segment starts there.
    long long Next(long long id) const {
        int i, j, i1, j1;
        Ends(id, i, j, i1, j1);
        const bool vertical = id % 2 == 1;
        const int cells[2][3] = {{vertical ? i - 1 : i, vertical ? j : j - 1, vertical ? 1 : 2},
                                 {i, j, vertical ? 3 : 0}};
        for (const auto& c : cells) {
            if (c[0] < 0 || c[1] < 0 || c[0] >= _w - 1 || c[1] >= _h - 1) continue;
            const CellSegments& cs = SegmentsOf(c[0], c[1]);
            for (int s = 0; s < cs.count; ++s)
                if (cs.from[s] == c[2]) return CellEdge(c[0], c[1], cs.to[s]);
        }
        return -1;
    }

    Ring Walk(long long start) {
        Ring ring;
        long long cur = start;
        for (size_t steps = 0; steps < _visited.size(); ++steps) {
            _visited[cur] = true;
            ring.push_back(Crossing(cur));
            cur = Next(cur);
            if (cur < 0) return {};
            if (cur == start) return ring;
        }
        return {};
    }

    const Bitmap& _img;
    int _w, _h;
    double _level;
    double _pad;  // outside the image: below any threshold, even 0
    std::vector<bool> _visited;
};

// ---- simplification ------------------------------------------------------------------------

double SegmentDistance(P p, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Indices of the vertices Douglas-Peucker keeps, in ring order.
std::vector<size_t> DouglasPeuckerClosed(const Ring& r, double tol) {
    const size_t n = r.size();
    std::vector<size_t> kept;
    if (n < 4) {
        for (size_t i = 0; i < n; ++i) kept.push_back(i);
        return kept;
    }
    size_t a = 0;
    for (size_t i = 1; i < n; ++i)
        if (r[i].x < r[a].x || (r[i].x == r[a].x && r[i].y < r[a].y)) a = i;
    size_t b = a;
    for (size_t i = 0; i < n; ++i)
        if (Dist(r[i], r[a]) > Dist(r[b], r[a])) b = i;
    if (b == a) return kept;
    std::vector<bool> keep(n, false);
    keep[a] = keep[b] = true;
    // Spans in unrolled indices so the second half can wrap past the end.
    std::vector<std::pair<size_t, size_t>> spans = {{a, b < a ? b + n : b}};
    spans.push_back({spans[0].second, a + n});
    while (!spans.empty()) {
        const auto [s, e] = spans.back();
        spans.pop_back();
        double worst = -1;
        size_t at = s;
        for (size_t k = s + 1; k < e; ++k) {
            const double d = SegmentDistance(r[k % n], r[s % n], r[e % n]);
            if (d > worst) worst = d, at = k;
        }
        if (worst > tol) {
            keep[at % n] = true;
            spans.push_back({s, at});
            spans.push_back({at, e});
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) kept.push_back(i);
    return kept;
}

struct Line {
    P at, dir;  // dir has unit length
};

// Least-squares line through the outline points strictly between two kept vertices; the
// chord itself when there are too few of them or the fit turns away from the chord.
Line FitEdge(const Ring& r, size_t from, size_t to) {
    const size_t n = r.size();
    const P a = r[from], b = r[to];
    const double len = Dist(a, b);
    const Line chord{a, {(b.x - a.x) / len, (b.y - a.y) / len}};
    const size_t count = (to + n - from) % n - 1;
    if (count < 2) return chord;
    double cx = 0, cy = 0;
    for (size_t k = (from + 1) % n; k != to; k = (k + 1) % n) cx += r[k].x, cy += r[k].y;
    cx /= count, cy /= count;
    double sxx = 0, sxy = 0, syy = 0;
    for (size_t k = (from + 1) % n; k != to; k = (k + 1) % n) {
        const double dx = r[k].x - cx, dy = r[k].y - cy;
        sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
    }
    const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    P dir{std::cos(theta), std::sin(theta)};
    const double along = dir.x * chord.dir.x + dir.y * chord.dir.y;
    if (std::abs(along) < 0.9) return chord;
    if (along < 0) dir = {-dir.x, -dir.y};
    return {{cx, cy}, dir};
}

// Moves each kept vertex to where its two fitted edges meet, so straight runs keep their
// true position (exact box corners) and curves are not cut inwards by the chords. A vertex
// stays put where its edges are nearly parallel or the meeting point is far away.
Ring Refit(const Ring& raw, const std::vector<size_t>& kept, double tol) {
    const size_t m = kept.size();
    std::vector<Line> lines;
    for (size_t i = 0; i < m; ++i) lines.push_back(FitEdge(raw, kept[i], kept[(i + 1) % m]));
    Ring out;
    for (size_t i = 0; i < m; ++i) {
        const Line& l1 = lines[(i + m - 1) % m];
        const Line& l2 = lines[i];
        const P orig = raw[kept[i]];
        const double denom = l1.dir.x * l2.dir.y - l1.dir.y * l2.dir.x;
        P v = orig;
        if (std::abs(denom) > 0.1) {
            const double t = ((l2.at.x - l1.at.x) * l2.dir.y - (l2.at.y - l1.at.y) * l2.dir.x) / denom;
            const P hit{l1.at.x + t * l1.dir.x, l1.at.y + t * l1.dir.y};
            if (Dist(hit, orig) <= std::max(tol, 1.0)) v = hit;
        }
        out.push_back(v);
    }
    return out;
}

// Drops vertices closer than minGap to the previous one and flat corners.
Ring Cleanup(Ring r, double minGap) {
    bool changed = true;
    while (changed && r.size() >= 3) {
        changed = false;
        Ring out;
        for (size_t i = 0; i < r.size(); ++i) {
            const P prev = out.empty() ? r.back() : out.back();
            const P next = r[(i + 1) % r.size()];
            if (Dist(r[i], prev) < minGap || Dist(r[i], prev) == 0 || IsFlat(prev, r[i], next))
                changed = true;
            else
                out.push_back(r[i]);
        }
        r = std::move(out);
    }
    return r.size() >= 3 ? r : Ring{};
}

bool OnSegment(P p, P a, P b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(P a, P b, P c, P d) {
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    const double o1 = Cross(a, b, c), o2 = Cross(a, b, d), o3 = Cross(c, d, a), o4 = Cross(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    return (o1 == 0 && OnSegment(c, a, b)) || (o2 == 0 && OnSegment(d, a, b)) ||
           (o3 == 0 && OnSegment(a, c, d)) || (o4 == 0 && OnSegment(b, c, d));
}

bool IsSimple(const Ring& r) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
            if (SegmentsTouch(r[i], r[(i + 1) % n], r[j], r[(j + 1) % n])) return false;
        }
    return true;
}

bool Acceptable(const Ring& cand, double rawArea) {
    return cand.size() >= 3 && std::abs(SignedArea(cand) - rawArea) <= kMaxAreaChange * rawArea &&
           IsSimple(cand);
}

// Douglas-Peucker plus the edge refit, retried at half the tolerance while the result breaks
// the outline (self-touching, collapsed, or changing the area by more than 20%, as happens to
// bars thinner than the tolerance). The traced outline itself is always a valid fallback.
Ring Simplify(const Ring& raw, double tolerance) {
    const double rawArea = SignedArea(raw);
    for (double t = tolerance; t >= 0.1; t *= 0.5) {
        const std::vector<size_t> kept = DouglasPeuckerClosed(raw, t);
        if (kept.size() < 3) continue;
        Ring refit = Cleanup(Refit(raw, kept, t), kMinVertexGap);
        if (Acceptable(refit, rawArea)) return refit;
        Ring plain;
        for (size_t i : kept) plain.push_back(raw[i]);
        plain = Cleanup(std::move(plain), kMinVertexGap);
        if (Acceptable(plain, rawArea)) return plain;
    }
    return Cleanup(raw, 0.0);
}

std::vector<Ring> OuterOutlines(const Bitmap& image, uint8_t threshold, double tolerance) {
    std::vector<Ring> all = ContourTracer(image, threshold).TraceAll();
    std::vector<Ring> outer;
    for (Ring& r : all)
        if (SignedArea(r) >= kMinRegionArea) outer.push_back(std::move(r));
    // Contours never cross, so one vertex tells whether a region sits inside another.
    std::vector<bool> nested(outer.size(), false);
    for (size_t i = 0; i < outer.size(); ++i)
        for (size_t j = 0; j < outer.size() && !nested[i]; ++j)
            if (i != j && PointInRing(outer[i][0], outer[j])) nested[i] = true;
    std::vector<Ring> out;
    for (size_t i = 0; i < outer.size(); ++i) {
        if (nested[i]) continue;
        Ring s = Simplify(outer[i], tolerance);
        if (s.size() >= 3) out.push_back(std::move(s));
    }
    return out;
}

// ---- convex decomposition ----------------------------------------------------------------

bool InTriangle(P p, P a, P b, P c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

std::vector<std::vector<int>> Triangulate(const Ring& v) {
    const int n = static_cast<int>(v.size());
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    std::vector<std::vector<int>> tris;
    auto unlink = [&](int i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    };
    auto isEar = [&](int p, int c, int nx) {
        for (int r = next[nx]; r != p; r = next[r]) {
            const P q = v[r];
            if (Dist(q, v[p]) == 0 || Dist(q, v[c]) == 0 || Dist(q, v[nx]) == 0) continue;
            if (InTriangle(q, v[p], v[c], v[nx])) return false;
        }
        return true;
    };
    int remaining = n, cur = 0, misses = 0;
    while (remaining > 3) {
        const int p = prev[cur], nx = next[cur];
        const bool flat = IsFlat(v[p], v[cur], v[nx]);
        if (flat || (Cross(v[p], v[cur], v[nx]) > 0 && isEar(p, cur, nx))) {
            if (!flat) tris.push_back({p, cur, nx});
            unlink(cur);
            --remaining;
            cur = p;
            misses = 0;
            continue;
        }
        cur = nx;
        if (++misses > remaining) {
            // Only reachable through rounding trouble: clip the sharpest convex corner.
            int best = -1;
            double bestCross = 0;
            for (int i = cur, k = 0; k < remaining; ++k, i = next[i]) {
                const double c = Cross(v[prev[i]], v[i], v[next[i]]);
                if (c > bestCross) bestCross = c, best = i;
            }
            if (best < 0) return tris;
            tris.push_back({prev[best], best, next[best]});
            cur = prev[best];
            unlink(best);
            --remaining;
            misses = 0;
        }
    }
    if (remaining == 3 && Cross(v[prev[cur]], v[cur], v[next[cur]]) > 0)
        tris.push_back({prev[cur], cur, next[cur]});
    return tris;
}

// Corners that really turn; flat ones do not count towards the vertex limit.
int CornerCount(const Ring& v, const std::vector<int>& poly) {
    int count = 0;
    const size_t m = poly.size();
    for (size_t i = 0; i < m; ++i)
        if (!IsFlat(v[poly[(i + m - 1) % m]], v[poly[i]], v[poly[(i + 1) % m]])) ++count;
    return count;
}

bool IsConvex(const Ring& v, const std::vector<int>& poly) {
    const size_t m = poly.size();
    for (size_t i = 0; i < m; ++i) {
        const P a = v[poly[(i + m - 1) % m]], b = v[poly[i]], c = v[poly[(i + 1) % m]];
        if (Cross(a, b, c) < 0 && !IsFlat(a, b, c)) return false;
    }
    return true;
}

// Greedy Hertel-Mehlhorn: drop a diagonal whenever the two pieces it separates form a
// convex polygon within the vertex limit.
std::vector<std::vector<int>> MergeConvex(const Ring& v, std::vector<std::vector<int>> pieces, int maxVertices) {
    const long long n = static_cast<long long>(v.size());
    auto key = [n](int a, int b) { return static_cast<long long>(a) * n + b; };
    std::unordered_map<long long, int> owner;
    for (int p = 0; p < static_cast<int>(pieces.size()); ++p)
        for (size_t k = 0; k < pieces[p].size(); ++k)
            owner[key(pieces[p][k], pieces[p][(k + 1) % pieces[p].size()])] = p;
    std::vector<bool> alive(pieces.size(), true);
    for (bool changed = true; changed;) {
        changed = false;
        for (int p = 0; p < static_cast<int>(pieces.size()); ++p) {
            for (size_t k = 0; alive[p] && k < pieces[p].size(); ++k) {
                std::vector<int>& P1 = pieces[p];
                const size_t m = P1.size();
                const int a = P1[k], b = P1[(k + 1) % m];
                const auto it = owner.find(key(b, a));
                if (it == owner.end() || it->second == p || !alive[it->second]) continue;
                const int q = it->second;
                const std::vector<int>& Q = pieces[q];
                const size_t mq = Q.size();
                size_t l = 0;
                while (l < mq && !(Q[l] == b && Q[(l + 1) % mq] == a)) ++l;
                if (l == mq) continue;
                std::vector<int> merged;
                for (size_t s = 1; s <= m; ++s) merged.push_back(P1[(k + s) % m]);        // b .. a
                for (size_t s = 2; s < mq; ++s) merged.push_back(Q[(l + s) % mq]);       // after a .. before b
                std::vector<int> sorted = merged;
                std::sort(sorted.begin(), sorted.end());
                if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) continue;
                if (!IsConvex(v, merged) || CornerCount(v, merged) > maxVertices) continue;
                owner.erase(key(a, b));
                owner.erase(key(b, a));
                for (size_t s = 0; s < merged.size(); ++s) owner[key(merged[s], merged[(s + 1) % merged.size()])] = p;
                alive[q] = false;
                P1 = std::move(merged);
                changed = true;
                k = static_cast<size_t>(-1);  // rescan the grown piece
            }
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t p = 0; p < pieces.size(); ++p)
        if (alive[p]) out.push_back(std::move(pieces[p]));
    return out;
}

// Reverses the internal orientation into the on-screen counter-clockwise one.
std::vector<Vec2f> ToOutput(const Ring& r) {
    std::vector<Vec2f> out;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        out.push_back({static_cast<float>(it->x), static_cast<float>(it->y)});
    return out;
}

}  // namespace

std::vector<std::vector<Vec2f>> TraceOutlines(const Bitmap& image, uint8_t alphaThreshold, float tolerance) {
    std::vector<std::vector<Vec2f>> out;
    for (const Ring& r : OuterOutlines(image, alphaThreshold, tolerance)) out.push_back(ToOutput(r));
    return out;
}

std::vector<std::vector<Vec2f>> TraceConvexPieces(const Bitmap& image, uint8_t alphaThreshold,
                                                  float tolerance, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    std::vector<std::vector<Vec2f>> out;
    for (const Ring& outline : OuterOutlines(image, alphaThreshold, tolerance)) {
        for (const std::vector<int>& poly : MergeConvex(outline, Triangulate(outline), maxVertices)) {
            Ring piece;
            for (int idx : poly) piece.push_back(outline[idx]);
            piece = Cleanup(std::move(piece), kMinVertexGap);
            if (piece.size() >= 3 && SignedArea(piece) >= kMinPieceArea) out.push_back(ToOutput(piece));
        }
    }
    return out;
}

}  // namespace engine
