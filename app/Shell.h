#pragma once
#include <chrono>

#include "app/ShellOptions.h"

namespace app {

// The desktop shell: picks a window or the headless surface, starts the engine on the first
// scene of the build order, runs frames until the window closes (or --frames), then writes the
// screenshot. Returns the process exit code: 0 done, 1 cannot start, 2 a command not available.
class Shell {
public:
    static int Run(const ShellOptions& options, std::chrono::steady_clock::time_point started);
};

}  // namespace app
