#pragma once
// A fast 64-bit hash of bytes: eight independent lanes of xor-multiply over whole words, then the
// lanes and the tail mixed into the seed. Sprite and sound files store it, so its values must not
// change.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

inline std::uint64_t LaneMix(std::uint64_t h, std::uint64_t v) {
    h ^= v * 0x9E3779B97F4A7C15ull;
    h = (h << 31) | (h >> 33);
    return h * 0xC2B2AE3D27D4EB4Full;
}

inline std::uint64_t LaneHash(const void* bytes, std::size_t size, std::uint64_t seed) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    constexpr int kLanes = 8;
    std::uint64_t lane[kLanes];
    for (int k = 0; k < kLanes; ++k) lane[k] = 0x243F6A8885A308D3ull + k;
    std::size_t i = 0;
    for (; i + 8 * kLanes <= size; i += 8 * kLanes)
        for (int k = 0; k < kLanes; ++k) {
            std::uint64_t v;
            std::memcpy(&v, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ v) * 0x100000001B3ull;
        }
    std::uint64_t h = seed;
    for (int k = 0; k < kLanes; ++k) h = LaneMix(h, lane[k]);
    for (; i < size; ++i) h = LaneMix(h, data[i]);
    return h;
}

}  // namespace engine
