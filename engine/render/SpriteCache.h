// Disk cache of rasterised shape-recipe sprites, so a scene's recipes are drawn once per machine
// rather than once per run. Described in docs/performance.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace engine {

class SpriteCache {
public:
    struct Entry {
        Bitmap image;
        float pixelsPerUnit = 100;
        float pivotX = 0.5f, pivotY = 0.5f;  // as in RecipeResult: from the top-left
    };

    // The folder in use: SetDirectory's, else $CW_SPRITE_CACHE, else
    // $XDG_CACHE_HOME/counterweight/sprites, else ~/.cache/counterweight/sprites.
    // Empty when caching is off (CW_SPRITE_CACHE=off, or no home folder).
    static std::filesystem::path Directory();
    // Overrides the folder for this process; an empty path turns caching off.
    static void SetDirectory(const std::filesystem::path& dir);
    // Back to the environment's choice.
    static void ResetDirectory();

    // The key of a recipe: its exact text plus what else changes the pixels (format version,
    // the label fonts' size and time).
    static std::uint64_t KeyOf(std::string_view recipeText);
    static std::filesystem::path FileFor(std::uint64_t key);  // empty when caching is off

    // nullopt for a missing, damaged or foreign file: the caller rasterises and calls Store.
    static std::optional<Entry> Load(std::uint64_t key);
    // Written to a temporary file and renamed into place, so readers never see half a file.
    // Failures are silent: the cache is only a speed-up.
    static void Store(std::uint64_t key, const Entry& entry);
};

}  // namespace engine
