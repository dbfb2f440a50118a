// Keys and string values of any bytes through the store and back from its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/KeyValueStore.h"

// Splits the input into a key and a value, writes them to a store, then compares the value read
// back at once and again after reopening the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() / ("cw-fuzz-store-" + std::to_string(getpid()) + ".db")).string();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Size + 1 lets the cut fall anywhere from 0 to the end: first byte 2 in 4 bytes gives 2 % 5 =
    // 2.
    std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
    std::string key = bytes.substr(0, cut), value = bytes.substr(cut);
    {
        auto store = engine::KeyValueStore::Open(path);
        store->SetString(key, value);
        if (store->GetString(key) != value) std::abort();
    }
    auto reopened = engine::KeyValueStore::Open(path);
    if (reopened->persistent() && reopened->GetString(key) != value) std::abort();
    // The path is shared by all inputs of this process.
    reopened->DeleteAll();
    return 0;
}
