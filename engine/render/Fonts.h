// Location of the bundled-with-the-system default font.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu/";

// Path of DejaVu Sans (regular or bold). When the file is missing returns an empty
// string and `error` says which file is missing and how to get it.
std::string DefaultFontPath(bool bold, std::string& error);

}  // namespace engine
