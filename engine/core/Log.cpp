/*
 * Writes log lines to stderr with their level; setting CW_QUIET drops info and warnings but not
 * errors.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
bool Quiet() {
    // Read once, at first use; even an empty value counts as set.
    static const bool quiet = std::getenv("CW_QUIET") != nullptr;
    return quiet;
}
void Write(const char* level, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}
}  // namespace

void LogInfo(const std::string& line) { if (!Quiet()) Write("info", line); }
void LogWarning(const std::string& line) { if (!Quiet()) Write("warn", line); }
void LogError(const std::string& line) { Write("error", line); }

}  // namespace engine
