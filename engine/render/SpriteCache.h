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
    static std::filesystem::path FileIn(const std::filesystem::path& dir, std::uint64_t key);

    // The read-only folder of sprites baked by the build (tools/bake_sprites.cpp), looked in
    // after the user's folder: SetBakedDirectory's, else $CW_BAKED_SPRITES ("off": none), else
    // sprites-baked beside the running program.
    static std::filesystem::path BakedDirectory();
    static void SetBakedDirectory(const std::filesystem::path& dir);
    static void ResetBakedDirectory();

    // nullopt for a missing, damaged or foreign file in both folders: the caller rasterises and
    // calls Store.
    static std::optional<Entry> Load(std::uint64_t key);
    // Written to a temporary file and renamed into place, so readers never see half a file.
    // Failures are silent: the cache is only a speed-up.
    static void Store(std::uint64_t key, const Entry& entry);

    // What a load would give, from the file's header alone (size and placement; the pixels'
    // checksum is checked by Load): nullopt where Load would surely fail. The baked index is
    // asked first: the same key is the same picture in either folder.
    struct Shape {
        int width = 0, height = 0;
        float pixelsPerUnit = 100;
        float pivotX = 0.5f, pivotY = 0.5f;
    };
    static std::optional<Shape> Peek(std::uint64_t key);

    // The baked folder's index: the header of every picture in it, one file read once per
    // process, so a load opens no baked file until its pixels are needed. Written by the bake.
    // A missing, damaged or foreign index, or a key it does not hold, falls back to the files.
    static constexpr const char* kIndexName = "headers.index";
    // Indexes the pictures in dir (their headers as they stand); false when it cannot be written.
    static bool WriteIndex(const std::filesystem::path& dir);
    // The indexed header of key in dir, nullopt when the index is unusable or lacks the key.
    static std::optional<Shape> FromIndex(const std::filesystem::path& dir, std::uint64_t key);
    // Drops the indexes read so far (they are read again on the next lookup).
    static void ForgetIndexes();

    // The same, in a given folder (the bake tool's output).
    static std::optional<Entry> LoadFrom(const std::filesystem::path& dir, std::uint64_t key);
    static void StoreIn(const std::filesystem::path& dir, std::uint64_t key, const Entry& entry);
};

}  // namespace engine
