/*
 * Keeps a scene's root objects in order and finds objects by path. Lookup tries pathIndex, filled
 * at load time, and then walks the names as the hierarchy stands now. The scene owns its roots
 * while the index holds plain pointers, which ForgetObject removes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
Scene::~Scene() { _roots.clear(); }

GameObject* Scene::FindByPath(const std::string& path) const {
    if (auto it = pathIndex.find(path); it != pathIndex.end()) return it->second;
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->name != head) continue;
        if (slash == std::string::npos) return r.get();
        // Roots may share a name, so the search goes on when one lacks the rest of the path.
        if (auto* f = r->FindChild(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
    obj->SetSceneInternal(this);
    if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
    _roots.insert(_roots.begin() + index, std::move(obj));
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* obj) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& p) { return p.get() == obj; });
    if (it == _roots.end()) return nullptr;
    auto out = std::move(*it);
    _roots.erase(it);
    out->SetSceneInternal(nullptr);
    return out;
}

void Scene::ForgetObject(GameObject* obj) {
    if (!obj->def) return;
    auto it = pathIndex.find(obj->def->path);
    // A copy made by SceneLoader::Instantiate has its original's def path, so the entry goes only
    // when it points to this very object.
    if (it != pathIndex.end() && it->second == obj) pathIndex.erase(it);
}

}  // namespace engine
