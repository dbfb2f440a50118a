/*
 * Reads the build settings from a JSON file and answers lookups on them. Load checks the document
 * into a local object and hands it over only on success; the getters then search the parsed
 * settings and use the fallback when a key is absent or of another type. The setters swap in an
 * altered clone, because copies of a BuildSettings share one parsed document.
 */
#include "engine/core/BuildSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

int BuildSettings::IndexOf(const std::string& scene) const {
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == scene) return static_cast<int>(i);
    return -1;
}

int BuildSettings::LayerIndex(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {
// Static, so that physics() can return a reference to it when the file had no such block.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

const nlohmann::json& BuildSettings::physics() const { return _physics ? *_physics : EmptyObject(); }

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) const {
    const nlohmann::json& settings = _settings ? *_settings : EmptyObject();
    auto it = settings.find(key);
    // A value of another type counts as absent: the number 5 under key gives fallback, not "5".
    return it != settings.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool BuildSettings::GetBool(const std::string& key, bool fallback) const {
    const nlohmann::json& settings = _settings ? *_settings : EmptyObject();
    auto it = settings.find(key);
    return it != settings.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

bool BuildSettings::Load(const std::filesystem::path& file, BuildSettings& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the build settings";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad input gives a discarded value, tested below; the last argument lets
    // the file hold comments.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    BuildSettings b;
    if (!j.contains("scenes") || !j["scenes"].is_array()) {
        error = file.string() + ": \"scenes\" must be an array of scene names";
        return false;
    }
    for (auto& s : j["scenes"]) {
        if (!s.is_string()) {
            error = file.string() + ": \"scenes\" must hold strings";
            return false;
        }
        b.scenes.push_back(s.get<std::string>());
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_array()) {
            error = file.string() + ": \"layers\" must be an array of names";
            return false;
        }
        // An entry that is not a string still takes its place as "", so later indices hold:
        // ["Default", 3, "UI"] leaves UI at 2.
        for (auto& l : j["layers"]) b.layers.push_back(l.is_string() ? l.get<std::string>() : "");
    }
    // A missing or empty list still gives layer 0 a name.
    if (b.layers.empty()) b.layers.push_back("Default");
    if (j.contains("settings")) b._settings = std::make_shared<const nlohmann::json>(j["settings"]);
    if (j.contains("physics")) b._physics = std::make_shared<const nlohmann::json>(j["physics"]);
    // A misspelt top-level key fails the load instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes" && it.key() != "layers" && it.key() != "settings" && it.key() != "physics") {
            error = file.string() + ": unknown key '" + it.key() + "'";
            return false;
        }
    // Reached only when every check passed, so a failed load leaves out as it was.
    out = std::move(b);
    return true;
}



void BuildSettings::SetString(const std::string& key, const std::string& value) {
    auto copy = std::make_shared<nlohmann::json>(_settings ? *_settings : nlohmann::json::object());
    (*copy)[key] = value;
    _settings = std::move(copy);
}

void BuildSettings::SetBool(const std::string& key, bool value) {
    auto copy = std::make_shared<nlohmann::json>(_settings ? *_settings : nlohmann::json::object());
    (*copy)[key] = value;
    _settings = std::move(copy);
}

}  // namespace engine
