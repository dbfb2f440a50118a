// build.json of any bytes: read or refused with an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // Set up once per process; the process id in the folder name keeps fuzzers running in parallel
    // from overwriting each other's file.
    static const fs::path file = [] {
        fs::path d = fs::temp_directory_path() / ("cw-fuzz-build-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d / "build.json";
    }();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Load opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::BuildSettings settings;
    std::string error;
    (void)engine::BuildSettings::Load(file, settings, error);
    return 0;
}
