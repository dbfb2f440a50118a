#pragma once
#include <string>

namespace engine {

// Reads a whole file into `out` in one call at the size it has (then on to its end, in case it
// grew or is not a regular file). False, with `out` empty, when it cannot be opened or read or is
// a folder.
bool ReadFileBytes(const std::string& path, std::string& out);

}  // namespace engine
