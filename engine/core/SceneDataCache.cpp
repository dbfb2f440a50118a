#include "engine/core/SceneDataCache.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileBytes.h"
#include "engine/core/LaneHash.h"

namespace engine {

std::uint64_t SceneDataCache::HashOf(const std::string& bytes) { return LaneHash(bytes.data(), bytes.size(), bytes.size()); }

SceneDataCache::Doc SceneDataCache::Get(const std::filesystem::path& file, bool& readable, const Parser& parse) {
    return Get(file, readable, parse, nullptr);
}

SceneDataCache::Doc SceneDataCache::Get(const std::filesystem::path& file, bool& readable, const Parser& parse,
                                        IncludePrefetch* ahead) {
    const std::string key = file.string();
    std::string text;
    std::uint64_t hash = 0;
    Doc ready;
    if (auto r = ahead ? ahead->Take(key) : std::nullopt) {
        readable = true;
        text = std::move(r->text);
        hash = r->hash;
        ready = std::move(r->doc);
    } else {
        readable = ReadFileBytes(key, text);
        if (!readable) return nullptr;
        hash = HashOf(text);
    }
    if (auto it = _entries.find(key); it != _entries.end()) {
        if (it->second.size == text.size() && it->second.hash == hash) {
            it->second.lastLoad = _load;
            ++_hits;
            return it->second.doc;
        }
        _entries.erase(it);
    }
    Doc doc = ready ? std::move(ready) : parse(text);
    if (doc) _entries[key] = Entry{text.size(), hash, doc, _load};
    return doc;
}

std::map<std::string, IncludePrefetch::Known> SceneDataCache::Known() const {
    std::map<std::string, IncludePrefetch::Known> out;
    for (const auto& [file, e] : _entries) out.emplace(file, IncludePrefetch::Known{e.size, e.hash, e.doc});
    return out;
}

void SceneDataCache::EndLoad() {
    std::size_t previous = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
        const Entry& e = it->second;
        bool keep = e.lastLoad == _load;
        if (!keep && e.lastLoad + 1 == _load && previous + e.size <= kPreviousBytes) {
            previous += e.size;
            keep = true;
        }
        it = keep ? std::next(it) : _entries.erase(it);
    }
}

}  // namespace engine
