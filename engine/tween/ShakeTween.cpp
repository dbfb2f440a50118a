/*
 * Builds offset paths for shakes and punches and plays them around a Vec3 read at startup.
 * ShakePath and PunchPath return lists that begin and end with a zero offset. Render maps eased
 * progress onto such a list, blends two neighbouring points and adds the start value.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Direction changes over the duration (at least one).
int Turns(double duration, int vibrato) {
    // Duration 0.5 with vibrato 10 gives 5 turns. The minimum of 1 also keeps PunchPath from
    // dividing by zero.
    return std::max(1, static_cast<int>(std::lround(duration * std::max(0, vibrato))));
}

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec3 Normalized(Vec3 v) {
    float l = v.Length();
    // The fixed fallback covers a zero vector, such as the cross product of two parallel
    // directions.
    return l > 0 ? v * (1 / l) : Vec3{1, 0, 0};
}

Vec3 RandomUnit() {
    // An even height with an even angle spreads directions evenly over the sphere; two even angles
    // would crowd them at the poles.
    float z = Random::Range(-1.0f, 1.0f);
    float a = Random::Range(0.0f, 360.0f) * kDeg2Rad;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

ShakeTween::ShakeTween(Getter get, Setter set, double duration, std::vector<Vec3> offsets, bool snapping)
    : TweenCore(duration), _get(std::move(get)), _set(std::move(set)), _offsets(std::move(offsets)), _snapping(snapping) {
    // Render needs at least one segment, so a shorter list becomes a path that rests on the start.
    if (_offsets.size() < 2) _offsets = {Vec3{}, Vec3{}};
    ease = Ease::Linear;
}

std::vector<Vec3> ShakeTween::ShakePath(double duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    const int turns = Turns(duration, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    const bool planar = strength.z == 0;
    std::vector<Vec3> path;
    path.reserve(turns + 2);
    path.push_back({});
    Vec3 dir;
    float angle = 0;
    for (int i = 1; i <= turns; ++i) {
        if (planar) {
            // From angle 10 with randomness 30, the next angle falls between 160 and 220.
            angle = i == 1 ? Random::Range(0.0f, 360.0f) : angle + 180 + Random::Range(-randomness, randomness);
            dir = {std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0};
        } else if (i == 1) {
            dir = RandomUnit();
        } else {
            // The opposite of the last direction, tilted by up to `randomness` about a random axis
            // square to it.
            Vec3 back = dir * -1;
            Vec3 axis = Normalized(Cross(back, RandomUnit()));
            float tilt = Random::Range(0.0f, randomness) * kDeg2Rad;
            // The axis is square to back, so this is a plain rotation by tilt. Normalizing stops
            // rounding errors from building up over the turns.
            dir = Normalized(back * std::cos(tilt) + Cross(axis, back) * std::sin(tilt));
        }
        // With 4 turns the factors are 0.8, 0.6, 0.4 and 0.2, leading evenly to the closing zero.
        float amp = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(turns + 1) : 1;
        path.push_back({dir.x * strength.x * amp, dir.y * strength.y * amp, dir.z * strength.z * amp});
    }
    path.push_back({});
    return path;
}

std::vector<Vec3> ShakeTween::PunchPath(double duration, Vec3 punch, int vibrato, float elasticity) {
    const int swings = Turns(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> path;
    path.reserve(swings + 2);
    path.push_back({});
    for (int i = 1; i <= swings; ++i) {
        // With 4 swings and elasticity 0.5 the punch is scaled by 1, -0.375, 0.5 and -0.125.
        float amp = 1 - static_cast<float>(i - 1) / static_cast<float>(swings);
        float side = i % 2 == 1 ? 1.0f : -elasticity;
        path.push_back(punch * (amp * side));
    }
    path.push_back({});
    return path;
}

void ShakeTween::Startup() {
    if (_get) _start = _get();
}

void ShakeTween::Render(double, double pos, bool final) {
    if (!_set) return;
    LoopPoint lp = Locate(pos, final);
    double x = loopMode == Loop::PingPong && lp.loop % 2 == 1 ? 1 - lp.fraction : lp.fraction;
    float e = x >= 1 ? 1.0f : (x <= 0 ? 0.0f : Evaluate(ease, static_cast<float>(x), easeParam, easePeriod));
    const int segments = static_cast<int>(_offsets.size()) - 1;
    float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    int i = std::min(segments - 1, static_cast<int>(std::floor(u)));
    if (e <= 0 || e >= 1) {
        _set(_start);  // both ends of the path are the start
        return;
    }
    // With 5 offsets there are 4 segments: e of 0.375 gives u 1.5, so the value is halfway between
    // points 1 and 2.
    float f = u - static_cast<float>(i);
    Vec3 a = _offsets[i], b = _offsets[i + 1];
    Vec3 v = _start + a + (b - a) * f;
    if (_snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    _set(v);
}

void ShakeTween::Release() {
    TweenCore::Release();
    _get = nullptr;
    _set = nullptr;
}

}  // namespace engine
