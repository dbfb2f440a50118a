#include "engine/render/Color.h"

#include <nlohmann/json.hpp>

namespace engine {

bool ParseColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                float v[4] = {1, 1, 1, 1};
                bool ok = true;
                for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                    int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
                    if (hi < 0 || lo < 0) ok = false;
                    v[i] = (hi * 16 + lo) / 255.0f;
                }
                if (ok) {
                    out = {v[0], v[1], v[2], v[3]};
                    return true;
                }
            }
        }
        error = "colour '" + s + "' is not #RRGGBB or #RRGGBBAA";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                error = "colour components must be numbers";
                return false;
            }
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    error = "expected a colour \"#RRGGBB\" or [r, g, b, a]";
    return false;
}

}  // namespace engine
