#pragma once
#include <string>

namespace engine {

// Development lines for the debug log (stderr). Quiet when CW_QUIET is set.
void LogInfo(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

}  // namespace engine
