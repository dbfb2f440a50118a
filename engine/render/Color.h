// Straight (non-premultiplied) RGBA colour with channels in 0..1.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Accepts "#RRGGBB", "#RRGGBBAA" or [r,g,b] / [r,g,b,a] with channels in 0..1.
// On failure leaves `out` untouched and describes the problem in `error`.
bool ParseColor(const nlohmann::json& value, Color& out, std::string& error);
bool ParseColor(const Json& value, Color& out, std::string& error);

}  // namespace engine
