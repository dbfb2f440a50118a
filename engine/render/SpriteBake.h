// Rasterises every shape recipe of a content folder into a sprite cache folder, so a first start
// reads pixels instead of drawing them (the build runs it through tools/bake_sprites.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct BakeResult {
    int baked = 0;    // rasterised and written
    int kept = 0;     // already in the folder with the same key
    std::vector<std::string> skipped;  // recipes that do not rasterise, with the reason
    bool indexed = false;  // the folder's header index was written
};

// Writes <out>/<key>.rgba for each content/sprites/**/<id>.json (sidecar .meta.json files
// excluded), then the folder's header index (SpriteCache::WriteIndex). Recipes that fail are
// listed and left to the loader, which reports them.
BakeResult BakeSprites(const std::filesystem::path& contentDir, const std::filesystem::path& out);

}  // namespace engine
