#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded generator of the run. Static accessors use the running engine's generator.
class Random {
public:
    // min <= result < maxExclusive; returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // min <= result <= maxInclusive.
    static float Range(float min, float maxInclusive);
    // 0 <= result <= 1.
    static float Value();
    static void InitState(std::uint32_t seed);

    explicit Random(std::uint32_t seed = 1) : _gen(seed) {}
    int NextInt(int min, int maxExclusive);
    float NextFloat(float min, float maxInclusive);
    float NextValue();
    void Seed(std::uint32_t seed) { _gen.seed(seed); }

private:
    std::mt19937 _gen;
};

}  // namespace engine
