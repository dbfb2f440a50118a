/*
 * Brings a cache folder in line with the recipes: pictures already present are kept, missing ones
 * drawn, leftovers deleted. It collects the recipe paths, keys each file by its text, draws what
 * the folder lacks, then removes pictures whose key no recipe has. The index comes last because it
 * must describe the folder's final contents.
 */
#include "engine/render/SpriteBake.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/ShapeRecipe.h"
#include "engine/render/SpriteCache.h"

namespace engine {

namespace fs = std::filesystem;

BakeResult BakeSprites(const fs::path& contentDir, const fs::path& out) {
    BakeResult result;
    std::error_code ec;
    fs::create_directories(out, ec);
    std::vector<fs::path> recipes;
    for (fs::recursive_directory_iterator it(contentDir / "sprites", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_regular_file(ec) && p.extension() == ".json" && !name.ends_with(".meta.json")) recipes.push_back(p);
    }
    // Directory order is unspecified; sorting gives the skipped list a stable order.
    std::sort(recipes.begin(), recipes.end());
    std::set<fs::path> current;
    for (const fs::path& file : recipes) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        // The same key and parse as the sprite loader, so its lookups find these files.
        const std::uint64_t key = SpriteCache::KeyOf(text);
        // Noted before the load or draw, so the cleanup below spares this file either way.
        current.insert(SpriteCache::FileIn(out, key).filename());
        if (SpriteCache::LoadFrom(out, key)) {
            ++result.kept;
            continue;
        }
        // With exceptions off, bad JSON gives a discarded value, and the preset reason below is
        // reported.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        std::string why = "not valid JSON";
        auto r = j.is_discarded() ? std::nullopt : RasteriseRecipe(j, why);
        if (!r) {
            result.skipped.push_back(file.string() + ": " + why);
            continue;
        }
        SpriteCache::StoreIn(out, key, {std::move(r->image), r->pixelsPerUnit, r->pivotX, r->pivotY});
        ++result.baked;
    }
    // Pictures of recipes since changed or removed.
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".rgba" && !current.count(it->path().filename())) fs::remove(it->path(), ec);
    result.indexed = SpriteCache::WriteIndex(out);
    return result;
}

}  // namespace engine
