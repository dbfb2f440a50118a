// PNG of engine::Bitmap: decoded through SDL2_image, encoded by PngWriter (fast deflate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// Decoded images larger than this on either side are refused before decoding.
inline constexpr int kMaxPngSide = 16384;

bool SavePng(const Bitmap& image, const std::string& path, std::string& error);
// What a file may hold before it is refused unread or undecoded.
struct PngLimits {
    int maxSide = kMaxPngSide;
    std::size_t maxFileBytes = 512u * 1024 * 1024;
};
// Pictures from the player's data folder: a screen-sized capture at most (the cookie itself is
// a few hundred pixels across), decoded in a few milliseconds.
inline constexpr PngLimits kDataFolderPng{2048, 16u * 1024 * 1024};

// Missing, damaged, truncated or oversized files, and anything but a regular file, give nullopt
// and a message naming the problem.
std::optional<Bitmap> LoadPng(const std::string& path, std::string& error, const PngLimits& limits = {});

// Empty result when the image cannot be encoded (empty or inconsistent buffer).
std::vector<uint8_t> EncodePng(const Bitmap& image);
std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size, std::string& error, int maxSide = kMaxPngSide);

}  // namespace engine
