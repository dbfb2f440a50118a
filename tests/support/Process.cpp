/*
 * Runs command lines through popen and returns their output and exit code to the tests.
 */
#include "tests/support/Process.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace cwtest {

ProcessResult RunCommand(const std::string& commandLine) {
    // popen's pipe carries stdout only, so stderr is sent into it.
    const std::string cmd = commandLine + " 2>&1";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string CounterweightBinary() {
    // A variable set to an empty string counts as unset.
    if (const char* p = std::getenv("CW_COUNTERWEIGHT"); p && *p) return p;
    return (std::filesystem::path(CW_SOURCE_DIR) / "build" / "release" / "counterweight").string();
}

ProcessResult RunCounterweight(const std::string& args, const std::string& env) {
    // `env` follows the dummy drivers, so an assignment in it can override them.
    return RunCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + (env.empty() ? "" : env + " ") + "'" +
                      CounterweightBinary() + "' " + args);
}

}  // namespace cwtest
