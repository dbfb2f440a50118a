// Entry point of the counterweight shell.
#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "app/Shell.h"
#include "app/ShellOptions.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more (sprite pixels, kept pictures, scene files) get their own
    // mapping and go back to the system when freed. Left alone, glibc raises this bound to the
    // largest block freed so far, and later pixels pile up in the heap, which keeps its pages.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
