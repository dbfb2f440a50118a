// PNG bytes of any kind: the reader decodes them or reports an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The data folder's limit keeps a fuzzed header from asking for gigabytes.
    (void)engine::DecodePng(data, size, error, engine::kDataFolderPng.maxSide);
    return 0;
}
