#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/HierarchyRevision.h"
#include "engine/core/Routine.h"

namespace engine {

class ComponentsByType;
class Engine;
class GameObject;
class SceneLoader;
class Transform;
class Collider2D;
struct Collision2D;

// A behaviour attached to a scene object. Hooks are empty by default; see docs/engine.md for the
// order in which the engine calls them.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    // The registered type name ("Pot", "NPC::Dialogue::Phrase").
    const std::string& typeName() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // Lifecycle bookkeeping, kept by the engine; modules read it.
    struct State {
        bool awoken = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
        bool started = false;
        bool startQueued = false;
        bool destroyQueued = false;
        bool destroyed = false;
        int order = 0;               // execution order of the type
        std::uint64_t seq = 0;       // creation order
        const struct TypeInfo* type = nullptr;
        ComponentsByType* index = nullptr;  // the engine's list by type this one is in
        std::uint32_t indexBucket = 0, indexSlot = 0;
    };
    const State& state() const { return _state; }
    // Expires when the component is freed; callbacks hold it to end silently.
    std::weak_ptr<void> lifeToken() const { return _life; }

private:
    friend class ComponentsByType;
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    State& stateMutable() { return _state; }
    void AttachTo(GameObject& owner) { _gameObject = &owner; }
    void SetEnabledSilently(bool v) {
        _enabled = v;
        HierarchyRevision::Bump();
    }

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    State _state;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace engine
