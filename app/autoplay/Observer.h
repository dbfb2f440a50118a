#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
}
class DayLogic;
class Scales;
class Pot;

namespace app::autoplay {

// What the bot sees: read-only queries over the running scene, the same things a player sees on
// the screen (objects shown, buttons that take a tap, where things are on the screen, the
// numbers on the goods and the weights). Nothing here changes the game.
class Observer {
public:
    explicit Observer(engine::Engine& engine) : _engine(engine) {}

    std::string SceneName() const;
    float TimeScale() const;

    // The first active and enabled component of T in the loaded scene.
    template <class T> T* Find() const {
        for (auto& root : _engine.scene().roots())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : _engine.scene().roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // An object by its path from the scene root, or the first active object of that name.
    engine::GameObject* Object(const std::string& pathOrName) const;

    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    // The first shown object of that name at or below o.
    static engine::GameObject* Descendant(const engine::GameObject* o, const std::string& name);
    // The first button on the object or below it.
    static engine::Button* ButtonIn(const engine::GameObject* o);

    // Where a tap reaches this interface element: it is shown, its button (if any) is
    // interactable, and the topmost raycast target at its centre is the element or inside it.
    std::optional<engine::Vec2> TapPoint(const engine::GameObject* element) const;

    // The interactable button whose element lies over this one's centre, when only that keeps
    // this shown and interactable element from taking a tap.
    const engine::GameObject* CoverOf(const engine::GameObject* element) const;

    // World point to screen pixels through the main camera.
    std::optional<engine::Vec2> ScreenOf(engine::Vec2 world) const;
    static engine::Vec2 WorldOf(const engine::GameObject* o);
    // A screen point where a press picks up this body (its centre, or a point near it).
    std::optional<engine::Vec2> GripPoint(const engine::GameObject* body) const;

    // A body's mass in whole grams (0 without a body).
    static int Grams(const engine::GameObject* body);

    enum class Pan { None, Left, Right };
    static Pan PanOf(const Scales& scales, const engine::GameObject* o);
    static const Pot* PotOf(const Scales& scales, Pan pan);

    // The counter-weights a player can move now: shown bodies tagged "Weight" with a drag
    // handle, other than the goods of the order and the objects under `exclude`.
    std::vector<engine::GameObject*> CounterWeights(const DayLogic& day, const std::vector<const engine::GameObject*>& exclude) const;

    engine::Engine& engine() const { return _engine; }

private:
    engine::Engine& _engine;
};

}  // namespace app::autoplay
