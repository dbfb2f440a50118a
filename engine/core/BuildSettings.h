#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// content/build.json: the scene build order (index 0 first) and the build settings.
struct BuildSettings {
    std::vector<std::string> scenes;
    std::vector<std::string> layers;          // layer names by index ("Default" is 0)

    // The collision matrix and the like; an empty object when the file has none.
    const nlohmann::json& physics() const;

    int IndexOf(const std::string& scene) const;  // -1 when not in the build order
    bool HasScene(const std::string& scene) const { return IndexOf(scene) >= 0; }
    int LayerIndex(const std::string& name) const;  // -1 when unknown
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    // "developerBuild": true marks a build for the developers (their panel, shortcuts, test hooks).
    bool IsDeveloperBuild() const { return GetBool("developerBuild"); }
    // Replaces one setting of this copy (tests and tools that stand in for another build).
    void SetString(const std::string& key, const std::string& value);
    void SetBool(const std::string& key, bool value);

    // Reads the file; false with a message when it is missing or broken.
    static bool Load(const std::filesystem::path& file, BuildSettings& out, std::string& error);

private:
    // Kept behind pointers so that headers including this one need not parse the JSON library.
    std::shared_ptr<const nlohmann::json> _settings;
    std::shared_ptr<const nlohmann::json> _physics;
};

}  // namespace engine
