#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/HierarchyRevision.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;
class SceneLoader;
struct ObjectDef;

// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform and its
// components. Objects are owned by their parent (or their scene when at the root).
class GameObject {
public:
    GameObject(std::string name, bool rect);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *_transform; }
    RectTransform* rectTransform() const;

    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    Scene* scene() const;
    // The path from the scene root, "Shop/Scales/LeftPan".
    std::string path() const;
    GameObject* FindChild(const std::string& relativePath) const;

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>::Of(c.get()); t && !c->state().destroyed) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>::Of(c.get()); t && !c->state().destroyed) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponentInstance(std::move(c));
        return raw;
    }
    Component* AddComponentInstance(std::unique_ptr<Component> c);
    // Counts components added to any object; what was worked out from component lists stays
    // good while it holds still.
    static std::uint64_t componentsAdded() { return s_componentsAdded; }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Creates an empty object under a parent, or at the root of the active scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rect = false);
    // Destroys at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* c);
    // Builds a new object from the template's scene definition (see docs/engine.md).
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(GameObject* original, Vec3 position, Transform* parent = nullptr);
    // Finds an active object by name anywhere in the loaded scenes, or by a path from the root.
    static GameObject* Find(const std::string& nameOrPath);

    bool destroyQueued() const { return _destroyQueued; }
    std::weak_ptr<void> lifeToken() const { return _life; }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    friend class Transform;

    // Hierarchy and lifecycle plumbing used by the engine.
    std::shared_ptr<const ObjectDef> def;
    void SetParentInternal(GameObject* newParent, int index = -1);
    void SetSceneInternal(Scene* s) {
        _scene = s;
        HierarchyRevision::Bump();
    }
    std::vector<std::unique_ptr<GameObject>>& childrenMutable() {
        HierarchyRevision::Bump();
        return _children;
    }
    void RefreshActive(bool runHooks);
    void SetActiveSilently(bool v) { _activeSelf = v; }
    void MarkDestroyQueued();
    std::unique_ptr<GameObject> DetachFromParent();
    // Places an object that has no parent yet under a parent (or at a scene root) and runs the
    // activation hooks when it becomes active.
    static GameObject* Attach(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene);
    void AdoptChildSilently(std::unique_ptr<GameObject> child);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>::Of(c.get()); t && !c->state().destroyed) out.push_back(t);
        for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
    }

    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<GameObject>> _children;
    inline static std::uint64_t s_componentsAdded = 0;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace engine
