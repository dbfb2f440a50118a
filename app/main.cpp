// Entry point of the counterweight shell.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "app/ShellOptions.h"

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ShellOptions options;
    std::string error;
    if (!app::ShellOptions::Parse(args, options, error)) {
        std::fprintf(stderr, "counterweight: %s\n%s", error.c_str(), app::ShellOptions::Usage().c_str());
        return 2;
    }
    return app::Shell::Run(options, started);
}
