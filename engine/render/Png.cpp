/*
 * Converts between Bitmap and PNG bytes, in memory or on disk. Saving and in-memory encoding share
 * Encode, which checks the image and passes it to WritePngFast. LoadPng reads a regular file into
 * memory within a byte limit and passes it to DecodePng, which tests the signature and the size in
 * the header before SDL_image sees the bytes, then copies the converted surface into a Bitmap.
 * Failures give false or an empty result, with a message in error except from EncodePng, which
 * drops it.
 */
#include "engine/render/Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/PngWriter.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Encode(const Bitmap& image, std::vector<uint8_t>& out, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "cannot encode an empty image";
        return false;
    }
    // The product is taken in size_t, so a large width times height does not overflow int. A 2x3
    // image must hold exactly 24 bytes.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "image pixel buffer does not match its " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " size";
        return false;
    }
    out = WritePngFast(image);
    if (out.empty()) {
        error = "PNG encoding failed";
        return false;
    }
    return true;
}

// The bytes 00 00 08 00 give 2048. Each byte is widened to uint32_t first, since a top byte of
// 0x80 or more shifted by 24 would not fit a signed int.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& image) {
    std::vector<uint8_t> out;
    std::string error;
    Encode(image, out, error);
    return out;
}

bool SavePng(const Bitmap& image, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string message;
    // Encoding comes before the file is opened: opening truncates, so an image that cannot be
    // encoded leaves an existing file as it was.
    if (!Encode(image, bytes, message)) {
        error = path + ": " + message;
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open '" + path + "' for writing: " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered and sets the stream's fail state if that fails, so
    // the test must come after it.
    file.close();
    if (!file) {
        error = "writing '" + path + "' failed";
        return false;
    }
    return true;
}

std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size, std::string& error, int maxSide) {
    // A caller can lower the limit but not raise it above kMaxPngSide; zero or a negative limit
    // becomes 1.
    maxSide = std::clamp(maxSide, 1, kMaxPngSide);
    if (!data || size < sizeof(kSignature) || std::memcmp(data, kSignature, sizeof(kSignature)) != 0) {
        error = "not a PNG file (bad signature)";
        return std::nullopt;
    }
    // Check the header ourselves so a forged size cannot make the decoder allocate gigabytes.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "PNG is truncated or has no IHDR header";
        return std::nullopt;
    }
    // Width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk type;
    // height ends at byte 24, hence the minimum size tested above.
    const uint32_t w = ReadBigEndian32(data + 16), h = ReadBigEndian32(data + 20);
    if (w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide)) {
        error = "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." + std::to_string(maxSide);
        return std::nullopt;
    }
    // The stream reads from data in place, so the buffer has to stay alive until the decode is
    // done. SDL takes an int length, so the size is capped.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    if (!rw) {
        error = std::string("cannot read PNG bytes: ") + SDL_GetError();
        return std::nullopt;
    }
    // Clears any older SDL error, so that the text reported below belongs to this decode.
    SDL_ClearError();
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        const char* why = SDL_GetError();
        error = std::string("damaged PNG: ") + (why && *why ? why : "decoder failed");
        return std::nullopt;
    }
    // The file may be palette, grey or RGB; RGBA32 means the byte order R, G, B, A in memory, four
    // bytes a pixel as Bitmap stores them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert PNG to RGBA: ") + SDL_GetError();
        return std::nullopt;
    }
    Bitmap image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the surface's pitch can be larger than width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.at(0, y), src + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<Bitmap> LoadPng(const std::string& path, std::string& error, const PngLimits& limits) {
    std::error_code ec;
    // Opening a FIFO would wait for a writer: only regular files are opened.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "'" + path + "' is " + (std::filesystem::exists(path, ec) ? "not a regular file" : "missing");
        return std::nullopt;
    }
    // Opening at the end lets tellg give the file's length without a separate seek.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    const std::streamoff length = file.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast, and the limit before the
    // buffer is allocated.
    if (length < 0 || static_cast<unsigned long long>(length) > limits.maxFileBytes) {
        error = "'" + path + "' is unreadable or larger than " + std::to_string(limits.maxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    // A short read sets the fail state, so a file that shrank after its length was taken is
    // refused too.
    if (!file) {
        error = "reading '" + path + "' failed";
        return std::nullopt;
    }
    std::string message;
    auto image = DecodePng(bytes.data(), bytes.size(), message, limits.maxSide);
    if (!image) error = path + ": " + message;
    return image;
}

}  // namespace engine
