#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
}
class DayLogic;
class NPCGiveQuest;
class SpyCandie;
class SlideShow;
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
    template <class T> T* Find() const { return _engine.byType().First<T>(_engine.scene()); }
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

    // ---- what each scene shows ----

    struct MenuView {
        bool found = false;
        const engine::GameObject* termsAccept = nullptr;  // shown only on a first start
        const engine::GameObject* giftClose = nullptr;    // the daily-gift window's close button
        const engine::GameObject* play = nullptr;
    };
    MenuView ReadMenu() const;
    // The slide show's continue button (nullptr: none in this scene).
    const engine::GameObject* SlideShowContinue() const;
    static const engine::GameObject* ContinueOf(const SlideShow* show);

    struct TutorView {
        int phrase = 0;
        engine::GameObject* gr500 = nullptr;  // the first exercise's weight while it can be dragged
        bool gr500OnRight = false;
        bool testSweetOnLeft = false;
        engine::GameObject* testSweet = nullptr;  // the test sweet while shown with a body
        const engine::GameObject* check = nullptr;
        const engine::GameObject* bubbles[2]{};
        std::vector<const engine::GameObject*> notWeights;  // the fake set, the test sweet, the lesson's weight
    };
    struct BankerView {
        const engine::GameObject* bubble = nullptr;
        const engine::GameObject* no = nullptr;  // while the answers are shown
    };
    struct DayView {
        DayLogic* day = nullptr;
        Scales* scales = nullptr;
        bool started = false;
        bool banditAtCounter = false;
        bool banditsGroup = false;  // the day-3 bandits are in the shop
        engine::GameObject* goods = nullptr;  // the order's goods while a customer or bandit waits for them
        // A prop on the counter that works on the bandit now at the counter: the spy candy, or the
        // hot sauce for Pepper once the candy is used.
        engine::GameObject* slipProp = nullptr;
        int doneId = 3;
        int accuracyGrams = 0;
        double price = 0;  // per kg, of the order's goods
        const engine::GameObject* confirm = nullptr;
        const engine::GameObject* ratingLater = nullptr;  // while the rating prompt is shown
        std::optional<TutorView> tutor;
        std::vector<BankerView> bankers;
        std::vector<const engine::GameObject*> banditBubbles;
        std::vector<const engine::GameObject*> characterBubbles;
        bool opening() const { return tutor || !bankers.empty() || banditsGroup; }
    };
    // cache: the day controller and story characters looked up at the scene's start.
    // props: the spy candy and hot sauce still in the scene.
    DayView ReadDay(DayLogic* day, const std::vector<::NPCGiveQuest*>& characters, const std::vector<::SpyCandie*>& props) const;
    const engine::GameObject* EndOfDayNext() const { return Object("NextDay"); }

    // The pan of a body on the scales, a point above a pan where the next body can be let go.
    engine::Vec2 DropPoint(const Scales& scales, Pan pan) const;
    // A point on the goods plate clear of both pans' areas.
    engine::Vec2 OffPanPoint(const Scales& scales) const;

    engine::Engine& engine() const { return _engine; }

private:
    engine::Engine& _engine;
};

}  // namespace app::autoplay
