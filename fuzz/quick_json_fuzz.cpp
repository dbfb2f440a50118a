// Any bytes through the quick scene-file reader: what it takes, nlohmann's parser (comments
// allowed, as the loader parses) must take too and read as the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/QuickJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Json quick;
    if (!engine::QuickParseJson(text, quick)) return 0;
    const engine::Json plain = engine::Json::parse(text, nullptr, false, true);
    if (plain.is_discarded() || plain != quick) std::abort();
    return 0;
}
