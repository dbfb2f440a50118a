#pragma once
#include <string>
#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Color { float r = 1, g = 1, b = 1, a = 1; };

// Accepts "#RRGGBB", "#RRGGBBAA" or [r,g,b] / [r,g,b,a] in 0..1.
bool ParseColor(const nlohmann::json& j, Color& out, std::string& error);

}  // namespace engine
