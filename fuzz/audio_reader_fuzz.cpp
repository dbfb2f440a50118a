// Sound file bytes of any kind: the first byte picks the reader (WAV, Ogg or a JSON recipe), the
// rest is the file. The reader makes a clip or reports an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/ClipLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kExt[] = {".wav", ".ogg", ".json"};
    const std::string ext = kExt[data[0] % 3];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    auto clip = engine::ClipLoader::FromBytes(bytes, ext, "fuzz" + ext, error);
    if (!clip && error.empty()) __builtin_trap();  // a failure must say why
    return 0;
}
