#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Canvas;
class Dropdown;
class GameObject;
class InputField;
}  // namespace engine
class NPCGiveQuest;
namespace Cooking {
class Ingredient;
}

// The developers' edits of the progress. One for the whole run: the first one wakes as
// Instance and is kept across scenes; later copies destroy themselves. It exists only in a
// developer build.
class DevPanel : public engine::Component {
public:
    static DevPanel* Instance;

    engine::GameObject* Panel = nullptr;
    engine::Dropdown* AllNPCs = nullptr;  // option texts: the story characters' IDs
    engine::InputField* NPCDayToCome = nullptr;
    engine::InputField* CurrentDay = nullptr;
    engine::InputField* CurrentMoney = nullptr;
    std::vector<Cooking::Ingredient*> AllIngredients;
    bool isOpened = false;

    // Called after UnlockAllIngredients: an open kitchen sets it to show the newly unlocked
    // ingredients on its shelf at once.
    static std::function<void()> UnlockIngredientsHook;

    void Open();
    void Refresh();
    void RewriteDays();
    void RewriteMoney();
    void OnNPCChanged();
    void SaveNPCDTC();
    void OpenCookieTron();
    void OpenKitchen();
    void UnlockAllIngredients();
    void KillAllBandits();
    void CallOrganizer();
    void SetTimeScale(int val);

    void Awake() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<DevPanel>& b);

private:
    std::string SelectedNPC() const;
};

// The access field: a code whose salted hash equals the build's "developerAccessHash" shows
// Devpan. A wrong code is refused, and every code is refused for kRetryDelaySeconds after it.
class ActivateDevPanel : public engine::Component {
public:
    engine::GameObject* Devpan = nullptr;
    static constexpr double kRetryDelaySeconds = 3.0;

    // Bound to the field's end of editing.
    void CheckPass(std::string Pass);

    void Awake() override;
    static void Bind(engine::ClassBinder<ActivateDevPanel>& b);

private:
    double _refusedUntil = -1;
};

// Inside the engine's editor only: brings Quest's character on a fresh far day about to start.
// A built game (this one has no editor) leaves it alone.
class QuesterTester : public engine::Component {
public:
    NPCGiveQuest* Quest = nullptr;
    // True while running inside an editor; never in this engine's builds.
    static bool InEditor;

    void Awake() override;
    static void Bind(engine::ClassBinder<QuesterTester>& b);
};

// Makes the main camera the camera of _canvas.
class EventCameraFinder : public engine::Component {
public:
    engine::Canvas* _canvas = nullptr;

    void Awake() override;
    static void Bind(engine::ClassBinder<EventCameraFinder>& b);
};
