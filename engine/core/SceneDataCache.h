// Parsed scene files kept between loads, so a scene loaded again (the day after the end-of-day
// screen, the shop visited again) neither parses nor frees its JSON.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class SceneDataCache {
public:
    using Doc = std::shared_ptr<const Json>;
    // Parses text; nullptr when it is not valid (the parser reports why).
    using Parser = std::function<Doc(const std::string& text)>;

    // The document of file. The file is read every time: when its size and a 64-bit hash of its
    // bytes are those parsed before, the kept document is returned, else the bytes are parsed and
    // kept. `readable` is false when the file cannot be read; a failed parse keeps nothing.
    Doc Get(const std::filesystem::path& file, bool& readable, const Parser& parse);

    // Brackets one scene load. At its end the files this load used stay, and those of the load
    // before while they add up to at most kPreviousBytes of text (a small scene such as the
    // end-of-day screen stays parsed; the day's or the shop's data, several megabytes parsed, do
    // not outlive their scene, which keeps the peak memory where it was).
    void BeginLoad() { ++_load; }
    void EndLoad();

    std::size_t kept() const { return _entries.size(); }
    std::size_t hits() const { return _hits; }

    static constexpr std::size_t kPreviousBytes = 256u << 10;
    static std::uint64_t HashOf(const std::string& bytes);

private:
    struct Entry {
        std::size_t size = 0;
        std::uint64_t hash = 0;
        Doc doc;
        unsigned long lastLoad = 0;
    };
    std::map<std::string, Entry> _entries;
    unsigned long _load = 0;
    std::size_t _hits = 0;
};

}  // namespace engine
