/*
 * Turns a JSON value into a Color. Both ParseColor overloads, one for each JSON document type,
 * share the ParseAny template, which hands strings to ParseHex and arrays to ParseArray. Those two
 * collect channels in a local array that starts at 1, so a missing alpha means opaque, and assign
 * the result only after the last check.
 */
#include "engine/render/Color.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex(const std::string& text, Color& out, std::string& error) {
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    float channels[4] = {1, 1, 1, 1};
    // The accepted lengths 7 and 9 leave whole digit pairs after the '#', so text[i + 1] stays
    // inside the string. A wrong shape skips the loop and is reported after it.
    for (size_t i = 1; shapeOk && i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            error = "colour '" + text + "' has a non-hex digit";
            return false;
        }
        // i runs 1, 3, 5, 7 for channels 0 to 3. In "#FF8000" the pair at i = 3 is "80", so green
        // is 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
        channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!shapeOk) {
        error = "colour '" + text + "' must be #RRGGBB or #RRGGBBAA";
        return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

template <class Doc>
bool ParseArray(const Doc& value, Color& out, std::string& error) {
    if (value.size() != 3 && value.size() != 4) {
        error = "colour array must have 3 or 4 numbers, got " + std::to_string(value.size());
        return false;
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        const auto& v = value[i];
        if (!v.is_number()) {
            error = "colour array entry " + std::to_string(i) + " is not a number";
            return false;
        }
        const double d = v.template get<double>();
        // NaN compares false with both limits, so the range test alone would let it through;
        // isfinite refuses it.
        if (!std::isfinite(d) || d < 0.0 || d > 1.0) {
            error = "colour array entry " + std::to_string(i) + " must be within 0..1";
            return false;
        }
        channels[i] = static_cast<float>(d);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

template <class Doc>
bool ParseAny(const Doc& value, Color& out, std::string& error) {
    if (value.is_string()) return ParseHex(value.template get<std::string>(), out, error);
    if (value.is_array()) return ParseArray(value, out, error);
    error = "colour must be a \"#RRGGBB\" string or an [r,g,b(,a)] array";
    return false;
}

bool ParseColor(const nlohmann::json& value, Color& out, std::string& error) { return ParseAny(value, out, error); }
bool ParseColor(const Json& value, Color& out, std::string& error) { return ParseAny(value, out, error); }

}  // namespace engine
