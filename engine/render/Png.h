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
// Missing, damaged or truncated files give nullopt and a message naming the problem.
std::optional<Bitmap> LoadPng(const std::string& path, std::string& error);

// Empty result when the image cannot be encoded (empty or inconsistent buffer).
std::vector<uint8_t> EncodePng(const Bitmap& image);
std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size, std::string& error);

}  // namespace engine
