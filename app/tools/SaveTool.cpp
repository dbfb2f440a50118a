/*
 * Runs the `save` command: checks the argument count, looks at the store read-only, and opens it
 * for writing only for `set` and `delete`. Exit code 2 means a wrong command line, 1 a request
 * that could not be carried out, and 0 success. Values are parsed in full before they are stored,
 * so a malformed number changes no key.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/tools/Tools.h"
#include "engine/platform/KeyValueStore.h"

namespace cwtools {
namespace {

std::string Describe(const engine::KeyValueStore& s, const std::string& key) {
    std::ostringstream o;
    switch (s.TypeOf(key)) {
        case engine::KeyValueStore::Type::Int: o << "int " << s.GetInt(key); break;
        // Nine significant digits are enough to read the same 32-bit float back from the text.
        case engine::KeyValueStore::Type::Float: o << "float " << std::setprecision(9) << s.GetFloat(key); break;
        case engine::KeyValueStore::Type::String: o << "string " << s.GetString(key); break;
        default: o << "none"; break;
    }
    return o.str();
}

// Accepts the whole text or nothing, and leaves `out` alone on failure. "12x" stops at the x,
// "2147483648" fits a long long but not 32 bits, and an empty text needs its own test because its
// end is also '\0'. errno is cleared first since strtoll sets it on overflow but does not reset
// it.
bool ParseInt(const std::string& text, int32_t& out) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Works as ParseInt does. The isfinite test is needed because strtof reads "nan" and "inf" as
// valid numbers.
bool ParseFloat(const std::string& text, float& out) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int Read(const engine::KeyValueStore& store, const std::string& verb, const std::vector<std::string>& args, std::ostream& out,
         std::ostream& err) {
    if (verb == "dump") {
        for (auto& k : store.Keys()) out << k << " " << Describe(store, k) << "\n";
        return 0;
    }
    // Only `get` comes this far, and RunSave has already checked that it has a key.
    const std::string& key = args[1];
    if (!store.HasKey(key)) {
        err << "no key '" << key << "'\n";
        return 1;
    }
    out << Describe(store, key) << "\n";
    return 0;
}

}  // namespace

int RunSave(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: counterweight save dump | get KEY | set KEY int|float|string VALUE | delete KEY [--data-dir DIR]";
    if (args.empty()) {
        err << usage << "\n";
        return 2;
    }
    const std::string& verb = args[0];
    // The count includes the verb itself, and 0 marks an unknown verb. The exact match is what
    // makes args[1] to args[3] valid further down.
    std::size_t need = verb == "dump" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 4 : 0;
    if (need == 0 || args.size() != need) {
        err << usage << "\n";
        return 2;
    }
    auto file = dataDir / "save.db";
    // Only `set` may create a store; the other verbs need one to be there.
    if (verb != "set" && !std::filesystem::exists(file)) {
        err << "no store at " << file.string() << "\n";
        return 1;
    }
    if (std::filesystem::exists(file)) {
        // Looked at read-only first: a damaged save is reported and left exactly as it is.
        auto look = engine::KeyValueStore::Inspect(file.string());
        if (!look->openError().empty()) {
            err << "the save is " << look->openError() << "; nothing was changed\n";
            return 1;
        }
        if (verb == "dump" || verb == "get") return Read(*look, verb, args, out, err);
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    auto store = engine::KeyValueStore::Open(file.string());
    if (!store->persistent()) {
        err << "the store at " << file.string() << " cannot be opened for writing";
        if (!store->openError().empty()) err << ": " << store->openError();
        err << "\n";
        return 1;
    }
    const std::string& key = args[1];
    // The key is not looked up first, so deleting an absent key also ends with 0.
    if (verb == "delete") {
        store->DeleteKey(key);
        return 0;
    }
    const std::string& type = args[2];
    const std::string& value = args[3];
    if (type == "int") {
        int32_t v;
        if (!ParseInt(value, v)) {
            err << "'" << value << "' is not a 32-bit integer; nothing was changed\n";
            return 1;
        }
        store->SetInt(key, v);
    } else if (type == "float") {
        float v;
        if (!ParseFloat(value, v)) {
            err << "'" << value << "' is not a number; nothing was changed\n";
            return 1;
        }
        store->SetFloat(key, v);
    } else if (type == "string") {
        store->SetString(key, value);
    } else {
        err << "the type is int, float or string, not '" << type << "'\n";
        return 2;
    }
    return 0;
}

}  // namespace cwtools
