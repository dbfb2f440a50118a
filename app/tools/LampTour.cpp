/*
 * Loads the same day twice, on two models of scales with the balance lamp bought, and pictures the
 * lamp after weights have been dragged onto the pans. The drags are queued pointer events, one per
 * tick, so the game's own input handling moves the weights. The save is written before each load,
 * and the scales and lamp keys return to 0 at the end for whatever runs next.
 */
#include "app/tools/LampTour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

namespace cwtools {

namespace {

Scales* InUse(engine::Engine& e) {
    for (auto& root : e.scene().roots())
        if (auto* day = root->GetComponentInChildren<DayLogic>()) return day->CurrentScales();
    return nullptr;
}

}  // namespace

void TourLamp(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
              const std::function<void(const std::string&)>& shot) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) tick();
    };
    auto pointer = [&](engine::InputEvent::Type type, engine::Vec2 world) {
        engine::InputEvent ev{};
        ev.type = type;
        ev.position = engine::Camera::main()->WorldToScreenPoint(world);
        engine::Input::Queue(ev);
        tick();
    };
    // Carries a counter-weight from its tray onto the pan, as a player's drag does.
    auto drop = [&](int grams, const Pot* pot) {
        engine::GameObject* w = engine::GameObject::Find("Shop/Scales/Weights/W" + std::to_string(grams));
        if (!w || !pot) return;
        const engine::Vec2 from = w->transform().position().xy();
        const engine::Vec3 p = pot->transform().position();
        const engine::Vec2 to{p.x, p.y + 1.3f};
        pointer(engine::InputEvent::Type::PointerDown, from);
        // Eight even steps: k = 4 is halfway and k = 8 lands exactly on `to`, the point where the
        // pointer is released.
        for (int k = 1; k <= 8; ++k) pointer(engine::InputEvent::Type::PointerMove, from + (to - from) * (k / 8.0f));
        pointer(engine::InputEvent::Type::PointerUp, to);
        // Time for the dropped weight to come to rest before the next drag starts.
        frames(50);
    };
    const struct {
        int model;
        const char* picture;
        bool level;
    } views[] = {{0, "lamp_close.png", false}, {2, "lamp_level.png", true}};
    SaveStore::SetInt("BalanceIndicator", 1);
    for (const auto& v : views) {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("SelectedScales", v.model);
        if (!load("Day")) continue;
        frames(60);
        if (Scales* s = InUse(e)) {
            // 1000 on the left against 500 + 250 + 200 = 950 on the right leaves 50 missing; the
            // level view adds that 50.
            drop(1000, s->LeftPot);
            drop(500, s->RightPot);
            drop(250, s->RightPot);
            drop(200, s->RightPot);
            if (v.level) drop(50, s->RightPot);
        }
        frames(60);
        shot(v.picture);
    }
    SaveStore::SetInt("SelectedScales", 0);
    SaveStore::SetInt("BalanceIndicator", 0);
}

}  // namespace cwtools
