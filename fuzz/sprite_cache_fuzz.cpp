// A sprite cache file of any bytes: it loads as an entry or is ignored, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/SpriteCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("cw-fuzz-sprites-" + std::to_string(getpid()));
        fs::create_directories(d);
        engine::SpriteCache::SetDirectory(d);
        return d;
    }();
    const std::uint64_t key = engine::SpriteCache::KeyOf("fuzz");
    const fs::path file = engine::SpriteCache::FileFor(key);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (auto entry = engine::SpriteCache::Load(key)) engine::SpriteCache::Store(key, *entry);
    return 0;
}
