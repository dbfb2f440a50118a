#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

struct Mix_Chunk;

namespace engine {

// Makes AudioClips from content/audio/<id>.wav, .ogg or .json (a synth recipe). With the mixer
// open every clip also carries a Mix_Chunk in the mixer's format; without it only the length
// (and, for recipes, the samples) is known. Installed as the assets' clip loader.
class ClipLoader {
public:
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& contentDir, const std::string& id, std::string& error);
    // One file, by its extension.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);
    // A file's bytes, read as the extension (".wav", ".ogg" or ".json") says; `label` names it in errors.
    static std::shared_ptr<AudioClip> FromBytes(const std::string& bytes, const std::string& ext, const std::string& label,
                                                std::string& error);
    // A clip of mono samples in -1..1.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> samples, int sampleRate, std::string& error);
    // Seconds of an Ogg Vorbis or Opus stream read from its headers and last page, or a negative
    // number with the error.
    static double OggLength(const std::string& bytes, std::string& error);
    // A 16-bit mono PCM WAV file image of samples.
    static std::string WavBytes(const std::vector<float>& samples, int sampleRate);

    // The clip's mixer chunk, or nullptr (silent backend, or loaded while the mixer was closed).
    static Mix_Chunk* ChunkOf(const AudioClip& clip);
    // A copy of a chunk resampled so it plays `pitch` times as fast (mixer format, 16-bit).
    static std::shared_ptr<Mix_Chunk> Pitched(const Mix_Chunk& chunk, float pitch);

    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
};

}  // namespace engine
