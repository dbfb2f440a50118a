// An included scene file of any bytes: the scene loads or reports errors naming the file, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"

// Writes the input over part.json in a folder named after the process id, then loads a fixed scene
// that includes that file twice: under a Canvas object and at the top level. A scene that loads is
// also ticked once, so the components it made run for a frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("cw-fuzz-include-" + std::to_string(getpid()));
    // Built on the first input and kept for all later ones; the folder is made before the engine
    // gets it as contentDir.
    static engine::Engine* e = [] {
        fs::create_directories(dir);
        engine::EngineOptions o;
        o.contentDir = dir;
        o.analytics = false;
        return new engine::Engine(o);
    }();
    // The stream is a temporary, so the file is closed before the scene reads it.
    std::ofstream(dir / "part.json", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<std::string> errors;
    const std::string scene = R"({"objects": [{"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}],
                                              "children": [{"include": "part.json"}]},
                                             {"include": "part.json"}]})";
    if (e->LoadFromText("Fuzz", scene, &errors)) e->Tick(1.0 / 60);
    return 0;
}
