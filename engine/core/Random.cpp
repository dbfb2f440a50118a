/*
 * Draws ints and floats from a Mersenne Twister; the static accessors all go to the engine's one
 * generator, so each draw shifts the results of later ones and InitState restarts the shared
 * sequence.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

int Random::NextInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the distance from a large negative min to a large positive end does not
    // fit an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps the draw uniform.
    std::uint64_t limit = (0x100000000ull / span) * span;
    // With a span of 10 the limit is 4294967290, so the six highest raw draws are thrown away and
    // each remainder stays equally likely.
    std::uint64_t v;
    do v = _gen(); while (v >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(v % span));
}

float Random::NextValue() { return static_cast<float>(static_cast<double>(_gen()) / 4294967295.0); }

float Random::NextFloat(float min, float maxInclusive) {
    float v = min + (maxInclusive - min) * NextValue();
    // Rounding can carry v slightly past an end, hence the clamp; a reversed range skips it.
    if (min <= maxInclusive) {
        if (v > maxInclusive) v = maxInclusive;
        if (v < min) v = min;
    }
    return v;
}

int Random::Range(int min, int maxExclusive) { return Engine::Get().random().NextInt(min, maxExclusive); }
float Random::Range(float min, float maxInclusive) { return Engine::Get().random().NextFloat(min, maxInclusive); }
float Random::Value() { return Engine::Get().random().NextValue(); }
void Random::InitState(std::uint32_t seed) { Engine::Get().random().Seed(seed); }

}  // namespace engine
