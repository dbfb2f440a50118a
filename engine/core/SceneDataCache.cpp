#include "engine/core/SceneDataCache.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/LaneHash.h"

namespace engine {

std::uint64_t SceneDataCache::HashOf(const std::string& bytes) { return LaneHash(bytes.data(), bytes.size(), bytes.size()); }

SceneDataCache::Doc SceneDataCache::Get(const std::filesystem::path& file, bool& readable, const Parser& parse) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        readable = static_cast<bool>(in);
        if (!readable) return nullptr;
        // A regular file is read in one call at its size; whatever else it holds (it grew, or is
        // not a regular file) is read on byte by byte.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            const auto size = std::filesystem::file_size(file, ec);
            if (!ec) {
                text.resize(static_cast<std::size_t>(size));
                in.read(text.data(), static_cast<std::streamsize>(size));
                text.resize(static_cast<std::size_t>(in.gcount()));
                if (in.eof()) in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
            }
        }
        if (!in.bad() && in.good()) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            readable = false;
            return nullptr;
        }
    }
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
        if (!keep && e.lastLoad + 1 == _load && previous + e.size <= kPreviousBytes) {
            previous += e.size;
            keep = true;
        }
        it = keep ? std::next(it) : _entries.erase(it);
    }
}

}  // namespace engine
