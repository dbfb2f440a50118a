// Sound recipes of any text: rendered or refused with an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SynthRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (j.is_discarded()) return 0;
    engine::SynthRecipe recipe;
    std::string error;
    if (engine::SynthRecipe::Parse(j, recipe, error)) (void)recipe.Render();
    return 0;
}
