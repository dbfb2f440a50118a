/*
 * Keeps the object tree: which parent or scene owns an object, whether it is active, and when its
 * components' hooks run. Ownership passes as a unique_ptr between a parent's child list and a
 * scene's root list, while _parent and _scene are plain back links. Once an object is linked,
 * RefreshActive works out the active flags from the new owner and only then wakes or disables
 * components. Edits to the tree bump HierarchyRevision, so results worked out from an older tree
 * can be told apart.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string n, bool rect) : name(std::move(n)) {
    if (rect)
        _transform = std::make_unique<RectTransform>(*this);
    else
        _transform = std::make_unique<Transform>(*this);
}

// Children go first, then components, while _transform and _life still exist. Left to member
// order, _life would expire and the components would go before the children.
GameObject::~GameObject() {
    HierarchyRevision::Bump();
    _children.clear();
    _components.clear();
}

RectTransform* GameObject::rectTransform() const {
    return _transform->isRect() ? static_cast<RectTransform*>(_transform.get()) : nullptr;
}

Scene* GameObject::scene() const {
    // Walks up to the root, because an object under a parent has a null _scene.
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

std::string GameObject::path() const {
    return _parent ? _parent->path() + "/" + name : name;
}

// An empty path gives the object itself, and inactive children are found too. For "Scales/LeftPan"
// the head is "Scales" and the rest is searched below it; if that fails, the next sibling named
// "Scales" is tried.
GameObject* GameObject::FindChild(const std::string& relativePath) const {
    if (relativePath.empty()) return const_cast<GameObject*>(this);
    auto slash = relativePath.find('/');
    std::string head = relativePath.substr(0, slash);
    for (auto& ch : _children) {
        if (ch->name != head) continue;
        if (slash == std::string::npos) return ch.get();
        if (auto* found = ch->FindChild(relativePath.substr(slash + 1))) return found;
    }
    return nullptr;
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->AttachTo(*this);
    auto& st = raw->stateMutable();
    // typeid on the dereferenced pointer gives the component's real class, not Component. An
    // unregistered type gets order 0.
    st.type = TypeRegistry::Get().Find(std::type_index(typeid(*raw)));
    st.order = st.type ? st.type->executionOrder : 0;
    _components.push_back(std::move(c));
    ++s_componentsAdded;
    HierarchyRevision::Bump();
    if (auto* e = Engine::Current()) {
        st.seq = e->nextSeq();
        e->_byType->Add(*raw);
        // On an inactive object no hook runs here; RefreshActive calls them when it becomes
        // active.
        if (_activeInHierarchy) {
            e->CallAwake(*raw);
            // Checked again because Awake may have disabled the component or deactivated the
            // object.
            if (raw->enabled() && _activeInHierarchy) e->CallEnable(*raw);
        }
    }
    return raw;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    RefreshActive(true);
}

void GameObject::RefreshActive(bool runHooks) {
    // A root counts as having an active parent only while its scene is live.
    bool parentActive = _parent ? _parent->_activeInHierarchy : (_scene != nullptr && _scene->live);
    bool now = _activeSelf && parentActive && !_destroyQueued;
    if (now == _activeInHierarchy) return;
    // Update the flags of the subtree first, then run the hooks top-down.
    std::vector<GameObject*> changed;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        bool pa = o->_parent ? o->_parent->_activeInHierarchy : (o->_scene != nullptr && o->_scene->live);
        bool n = o->_activeSelf && pa;
        // An object whose flag does not change ends the walk there, since its descendants' flags
        // depend on it. A child switched off by itself stays false when its parent goes off, so
        // its subtree is left alone.
        if (n == o->_activeInHierarchy) return;
        o->_activeInHierarchy = n;
        HierarchyRevision::Bump();
        changed.push_back(o);
        for (auto& ch : o->_children) walk(ch.get());
    };
    walk(this);
    if (!runHooks) return;
    Engine* e = Engine::Current();
    if (!e) return;
    for (GameObject* o : changed) {
        if (o->_activeInHierarchy != now) continue;  // changed again by a hook
        // Indexed, with the size read each time, because a hook may add components and move the
        // vector's storage. The reference c is to the component itself, which does not move.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (now) {
                if (!o->_activeInHierarchy) break;
                e->CallAwake(c);
                if (c.enabled() && o->_activeInHierarchy) e->CallEnable(c);
            } else {
                e->CallDisable(c);
                e->StopRoutinesOf(&c);
            }
        }
    }
}

void GameObject::SetParentInternal(GameObject* newParent, int index) {
    // The current parent returns at once, so index does not reorder siblings here.
    if (newParent == _parent && (_parent || _scene)) return;
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) {
            LogWarning("SetParent: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    // Must be read before DetachFromParent clears the links it follows.
    Scene* targetScene = newParent ? nullptr : scene();
    if (!targetScene && !newParent) targetScene = Engine::Current() ? &Engine::Get().scene() : nullptr;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    transform().Touch();
    if (newParent) {
        auto& list = newParent->_children;
        // A negative or too large index appends: with 3 children, index 5 becomes 3.
        if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
        list.insert(list.begin() + index, std::move(self));
        _parent = newParent;
        _scene = nullptr;
    } else if (targetScene) {
        targetScene->AddRoot(std::move(self), index);
    }
    // Comes last, as it reads the new parent's flag or the new scene.
    RefreshActive(true);
}

// Hands the owning pointer to the caller; dropping the result destroys this object. Null when it
// has neither parent nor scene.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    HierarchyRevision::Bump();
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            // Moved out before the erase, which would otherwise delete this object.
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (_parent)
        take(_parent->_children);
    else if (_scene)
        take(_scene->rootsMutable());
    _parent = nullptr;
    _scene = nullptr;
    return self;
}

// With neither parent nor scene, obj is freed on return and the result is null.
GameObject* GameObject::Attach(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene) {
    GameObject* raw = obj.get();
    if (parent)
        parent->AdoptChildSilently(std::move(obj));
    else if (scene)
        scene->AddRoot(std::move(obj));
    else
        return nullptr;
    raw->RefreshActive(true);
    return raw;
}

// Only links the child; its active flag is stale until the caller runs RefreshActive, as Attach
// does.
void GameObject::AdoptChildSilently(std::unique_ptr<GameObject> child) {
    HierarchyRevision::Bump();
    child->_parent = this;
    child->_scene = nullptr;
    _children.push_back(std::move(child));
}

void GameObject::MarkDestroyQueued() {
    _destroyQueued = true;
    HierarchyRevision::Bump();
    for (auto& ch : _children) ch->MarkDestroyQueued();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
    auto obj = std::make_unique<GameObject>(name, rect);
    GameObject* raw = obj.get();
    if (parent) {
        parent->gameObject().childrenMutable().push_back(std::move(obj));
        raw->_parent = &parent->gameObject();
    } else {
        Engine::Get().scene().AddRoot(std::move(obj));
    }
    raw->RefreshActive(true);
    return raw;
}

void GameObject::Destroy(GameObject* obj) {
    if (obj && Engine::Current()) Engine::Get().QueueDestroy(obj);
}

void GameObject::Destroy(Component* c) {
    if (c && Engine::Current()) Engine::Get().QueueDestroy(c);
}

GameObject* GameObject::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    std::vector<std::string> errors;
    GameObject* copy = SceneLoader::Instantiate(Engine::Get(), *original, parent, errors);
    for (auto& e : errors) LogError(e);
    return copy;
}

GameObject* GameObject::Instantiate(GameObject* original, Vec3 position, Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    if (copy) copy->transform().position(position);
    return copy;
}

// Depth first in list order. An inactive object is skipped with its whole subtree.
static GameObject* FindByName(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& n) {
    for (auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->name == n) return o.get();
        if (auto* f = FindByName(o->children(), n)) return f;
    }
    return nullptr;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // A name with a slash is matched only as a path from a root, with no fallback to a search by
    // name. "Shop/Scales" takes the root "Shop" and looks for "Scales" below it, in the active
    // scene first and then under the persistent root.
    if (nameOrPath.find('/') != std::string::npos) {
        for (Scene* s : {&e->scene(), &e->persistentRoot()}) {
            auto slash = nameOrPath.find('/');
            std::string head = nameOrPath.substr(0, slash);
            for (auto& r : s->roots())
                if (r->name == head)
                    if (auto* f = r->FindChild(nameOrPath.substr(slash + 1)); f && f->activeInHierarchy()) return f;
        }
        return nullptr;
    }
    if (auto* f = FindByName(e->scene().roots(), nameOrPath)) return f;
    return FindByName(e->persistentRoot().roots(), nameOrPath);
}

}  // namespace engine
