#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

// The scene-data definition an object was built from; Instantiate builds copies from it.
struct ObjectDef {
    std::shared_ptr<const Json> doc;  // keeps the node alive
    const Json* node = nullptr;
    // The file it came from and the folder its includes are read from, shared by the file's objects.
    struct Source {
        std::string file;
        std::filesystem::path folder;
    };
    std::shared_ptr<const Source> source;
    std::string path;  // the object's path from the scene root when it was loaded
};

// Builds scenes from scene data. Loading is strict: any error names the file, object path,
// component and field, and the scene is not returned.
class SceneLoader {
public:
    static std::unique_ptr<Scene> LoadFolder(Engine& engine, const std::string& sceneName, int buildIndex,
                                             std::vector<std::string>& errors);
    static std::unique_ptr<Scene> LoadText(Engine& engine, const std::string& sceneName, const std::string& json,
                                           const std::filesystem::path& includeDir, std::vector<std::string>& errors,
                                           int buildIndex = -1, const std::string& fileLabel = "scene.json");
    // Builds a copy of a loaded object from its definition (the copy is not yet activated).
    static GameObject* Instantiate(Engine& engine, GameObject& original, Transform* parent,
                                   std::vector<std::string>& errors);
    // Runs the types' validation hooks over a loaded scene.
    static void Validate(Scene& scene, std::vector<std::string>& problems, const std::string& label);

private:
    class Loader;  // builds the objects of one scene or copy
    static std::unique_ptr<Scene> Build(Loader& L, const std::string& sceneName, std::shared_ptr<const Json> doc,
                                        std::vector<std::string>& errors, int buildIndex, const std::string& fileLabel);
};

}  // namespace engine
