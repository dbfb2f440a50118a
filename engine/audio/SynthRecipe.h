#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A short synthesised sound described in content/audio/<id>.json:
// {"synth":"bell"|"coins"|"click"|"tone"|"noise", "duration":0.4, "frequency":880, "volume":0.5}
// plus optional "attack", "release", "decay", "frequency2", "wave", "seed" and "sampleRate".
// Fields left out take the defaults of the synth kind.
struct SynthRecipe {
    std::string synth;
    float duration = 0.3f;
    float frequency = 440;
    float frequency2 = 0;    // coins: the second note (0: a fourth above the first)
    float volume = 0.5f;
    float attack = 0.005f;   // seconds of linear fade-in
    float release = 0.03f;   // seconds of linear fade-out at the end
    float decay = 0;         // bell, coins: seconds for the ring to fall to about 37% (0: a default)
    std::string wave = "sine";  // tone: sine, square, triangle or saw
    std::uint32_t seed = 1;  // noise, click
    int sampleRate = 44100;

    // Reads and checks a recipe; false with a message naming the field when it is unusable.
    static bool Parse(const nlohmann::json& j, SynthRecipe& out, std::string& error);
    // Mono samples in -volume..volume, round(duration * sampleRate) of them.
    std::vector<float> Render() const;
};

}  // namespace engine
