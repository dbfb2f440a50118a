// Sprite recipes of any text: rasterised or refused with an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/ShapeRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (j.is_discarded()) return 0;
    std::string error;
    (void)engine::RasteriseRecipe(j, error);
    return 0;
}
