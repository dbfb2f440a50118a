/*
 * Picks one of two fixed font paths and confirms the file exists before returning it.
 */
#include "engine/render/Fonts.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string DefaultFontPath(bool bold, std::string& error) {
    const std::string path =
        std::string(kDefaultFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    // Selects the non-throwing overload, so a failed lookup also ends in `error`.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    error = "font file " + path + " is missing (install the fonts-dejavu-core package)";
    return {};
}

}  // namespace engine
