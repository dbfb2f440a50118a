#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class Component;
class GameObject;

// The input of one engine (order 0): the event queue, key and pointer state, the press being
// dispatched to the user interface or the world, the hovered and the selected objects.
// See docs/input-ui.md for the dispatch rules.
class InputModule : public EngineModule {
public:
    explicit InputModule(Engine& engine) : _engine(engine) {}

    void OnFramePoint(FramePoint point) override;
    void OnSceneUnloading(Scene& scene) override;

    void Queue(const InputEvent& e) { _queue.push_back(e); }
    std::size_t queuedCount() const { return _queue.size(); }

    bool GetKey(Key k) const { return Flag(_keyHeld, k); }
    bool GetKeyDown(Key k) const { return Flag(_keyDown, k); }
    bool GetKeyUp(Key k) const { return Flag(_keyUp, k); }
    Vec2 mousePosition() const { return _pointer; }
    bool mouseButton() const { return _held; }
    bool mouseButtonDown() const { return _buttonDown; }
    bool mouseButtonUp() const { return _buttonUp; }

    // Replaces the picker for world presses (an empty one falls back to the default picker).
    void SetWorldPicker(WorldPicker picker) { _picker = std::move(picker); }

    GameObject* selected() const;
    void SetSelected(GameObject* obj);
    bool pointerOverUI() const;
    // The object that took the current press on the world (nullptr: none).
    GameObject* worldPressTarget() const { return _worldPress.get(); }

    // Screen pixels the pointer travels from the press before a drag begins.
    float dragThreshold = 10;

    static constexpr int kKeyCount = static_cast<int>(Key::Z) + 1;

private:
    // A weak reference to an object that may be destroyed between events.
    struct Ref {
        GameObject* obj = nullptr;
        std::weak_ptr<void> life;
        Ref() = default;
        explicit Ref(GameObject* o);
        GameObject* get() const;
    };
    using KeyFlags = std::array<bool, kKeyCount>;
    static bool Flag(const KeyFlags& f, Key k);

    GameObject* HitAt(Vec2 p) const;
    void Process(const InputEvent& e);
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void MovePointer(Vec2 p);
    void UpdateHover(GameObject* hit);
    void ProcessDrag();
    void ClearPress();
    static void SendWorld(GameObject* obj, void (Component::*hook)());

    Engine& _engine;
    std::vector<InputEvent> _queue;
    KeyFlags _keyHeld{}, _keyDown{}, _keyUp{};
    Vec2 _pointer{};
    bool _pointerSeen = false;
    bool _held = false, _buttonDown = false, _buttonUp = false;
    WorldPicker _picker;

    PointerEventData _data;
    bool _uiPress = false;
    bool _eligibleForClick = false;
    Ref _pressTarget, _clickTarget, _dragTarget;
    Ref _hover;
    Ref _selected;
    bool _selecting = false;
    Ref _worldPress;
    std::int64_t _worldPressFrame = -1;
};

}  // namespace engine
