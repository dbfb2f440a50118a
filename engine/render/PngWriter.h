// A fast PNG encoder for RGBA8 images: per-row None/Sub/Up filtering and a single-pass deflate
// (one fixed-Huffman block, greedy matches from a hash of the last position of each 4 bytes).
// Files are larger than zlib's default level makes them but are written several times faster,
// which is what frame captures need.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// Empty result for an empty image or a pixel buffer that does not match width * height * 4.
std::vector<uint8_t> WritePngFast(const Bitmap& image);

}  // namespace engine
