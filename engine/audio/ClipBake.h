// Synthesised sound recipes rendered at build time (tools/bake_sprites.cpp, `cw_bake --sounds`),
// so a first start reads samples instead of synthesising them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One file per recipe, <dir>/<16 hex digits>.clip: a 40-byte header (magic CWCLIP, version, sample
// rate, key, sample count, checksum of the samples), then the mono float samples, host byte order.
// The key is a hash of the recipe's exact text and the synthesiser's version, so an edited
// recipe finds no file. A file that is missing, short, of another key or version, or whose
// checksum fails is not used: the loader synthesises the recipe as if nothing were baked.
class BakedClips {
public:
    struct Clip {
        int sampleRate = 0;
        std::vector<float> samples;
    };

    static std::uint64_t KeyOf(std::string_view recipeText);
    static std::filesystem::path FileIn(const std::filesystem::path& dir, std::uint64_t key);

    // Where the loader looks: SetDirectory's, else $CW_BAKED_SOUNDS ("off": none), else
    // sounds-baked beside the running program. Empty: nothing is baked.
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& dir);
    static void ResetDirectory();

    // The clip of `key` in dir, read through a mapping and checked; nullopt when unusable.
    static std::optional<Clip> Read(const std::filesystem::path& dir, std::uint64_t key);
    // Writes the file under a temporary name and renames it into place.
    static bool Write(const std::filesystem::path& dir, std::uint64_t key, const Clip& clip);

    // Bump when SynthRecipe::Render changes its output or the file's layout or checksum changes.
    static constexpr std::uint32_t kVersion = 2;
    static constexpr std::size_t kHeaderSize = 40;
    static constexpr std::uint64_t kMaxSamples = 16u << 20;
};

struct ClipBakeResult {
    int baked = 0;    // rendered and written
    int kept = 0;     // already there with the same samples
    int removed = 0;  // files of recipes since edited or removed
    std::vector<std::string> skipped;  // recipes that do not parse, with the reason
};

// Renders every content/audio/**/<id>.json recipe into out. Files of no current recipe are
// removed; an existing file is rewritten unless it holds exactly the samples rendered now.
ClipBakeResult BakeClips(const std::filesystem::path& contentDir, const std::filesystem::path& out);

}  // namespace engine
