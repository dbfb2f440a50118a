// A data asset file of any bytes: loaded or refused with an error, never a crash. The asset type
// here has a field of each kind a data asset can hold, including references to other assets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Registry.h"
#include "engine/render/Color.h"

namespace {

class FuzzNote : public engine::DataAsset {
public:
    std::string title;
    float price = 0;
    int count = 0;
    bool on = false;
    engine::Color tint;
    std::vector<std::string> lines;
    FuzzNote* next = nullptr;
    std::vector<FuzzNote*> others;
    static void Bind(engine::ClassBinder<FuzzNote>& b) {
        b.field("title", &FuzzNote::title).field("price", &FuzzNote::price).field("count", &FuzzNote::count).field("on", &FuzzNote::on)
            .field("tint", &FuzzNote::tint).field("lines", &FuzzNote::lines).field("next", &FuzzNote::next).field("others", &FuzzNote::others);
    }
};
ENGINE_REGISTER_TYPE(FuzzNote);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("cw-fuzz-assets-" + std::to_string(getpid()));
        fs::create_directories(d / "assets");
        // A second asset to refer to.
        std::ofstream(d / "assets" / "other.json") << R"({"type": "FuzzNote", "title": "other"})";
        return d;
    }();
    std::ofstream(dir / "assets" / "note.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Assets assets(dir);
    std::string error;
    (void)assets.GetData("note", error);
    return 0;
}
