// Scene data of any bytes: the strict loader must report errors, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* e = [] {
        engine::EngineOptions o;
        o.analytics = false;
        return new engine::Engine(o);
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    if (e->LoadFromText("Fuzz", text, &errors)) e->Tick(1.0 / 60);
    return 0;
}
