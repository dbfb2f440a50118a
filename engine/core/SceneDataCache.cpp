/*
 * Reads a file, hashes it and returns the kept document if size and hash match, or else parses the
 * text anew. Entries carry the number of the load that last used them, and EndLoad evicts by that
 * number.
 */
#include "engine/core/SceneDataCache.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileBytes.h"
#include "engine/core/LaneHash.h"

namespace engine {

std::uint64_t SceneDataCache::HashOf(const std::string& bytes) { return LaneHash(bytes.data(), bytes.size(), bytes.size()); }

SceneDataCache::Doc SceneDataCache::Get(const std::filesystem::path& file, bool& readable, const Parser& parse) {
    std::string text;
    readable = ReadFileBytes(file.string(), text);
    if (!readable) return nullptr;
    const std::string key = file.string();
    const std::uint64_t hash = HashOf(text);
    if (auto it = _entries.find(key); it != _entries.end()) {
        if (it->second.size == text.size() && it->second.hash == hash) {
            it->second.lastLoad = _load;
            ++_hits;
            return it->second.doc;
        }
        _entries.erase(it);
    }
    Doc doc = parse(text);
    if (doc) _entries[key] = Entry{text.size(), hash, doc, _load};
    return doc;
}

void SceneDataCache::EndLoad() {
    std::size_t previous = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
        const Entry& e = it->second;
        bool keep = e.lastLoad == _load;
        // The budget is spent in path order, and a file too big for the remainder is passed over:
        // of 200, 100 and 50 KiB, the first and third stay.
        if (!keep && e.lastLoad + 1 == _load && previous + e.size <= kPreviousBytes) {
            previous += e.size;
            keep = true;
        }
        it = keep ? std::next(it) : _entries.erase(it);
    }
}

}  // namespace engine
