#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/HierarchyRevision.h"

namespace engine {

class Engine;
class GameObject;
class SceneLoader;
class Transform;

// The root objects of one loaded scene (or of the persistent root).
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

    // Resolves a path from the scene root ("Shop/Scales/LeftPan"). Paths recorded at load time
    // keep resolving after objects are moved.
    GameObject* FindByPath(const std::string& path) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    friend class Transform;

    void AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* obj);
    std::vector<std::unique_ptr<GameObject>>& rootsMutable() {
        HierarchyRevision::Bump();
        return _roots;
    }

    std::unordered_map<std::string, GameObject*> pathIndex;
    bool live = false;  // objects of a live scene are active in the hierarchy
    void ForgetObject(GameObject* obj);

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
