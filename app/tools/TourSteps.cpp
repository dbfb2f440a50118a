/*
 * Waiting and serving steps shared by the tours, built on RunUntil, which counts frames rather
 * than clock time. The checks look up DayLogic in the scene's roots on every call, so they keep no
 * pointer between frames.
 */
#include "app/tools/TourSteps.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

namespace cwtools {

bool RunUntil(const std::function<void()>& frame, const std::function<bool()>& ready, int limit) {
    // `ready` is asked before each frame and once after the last, so a condition that already
    // holds costs no frame. A condition that is always false makes this a plain delay of `limit`
    // frames.
    for (int i = 0; i < limit; ++i) {
        if (ready()) return true;
        frame();
    }
    return ready();
}

bool Balanced(engine::Engine& e) {
    for (auto& root : e.scene().roots()) {
        DayLogic* day = root->GetComponentInChildren<DayLogic>();
        if (!day) continue;
        Scales* s = day->CurrentScales();
        if (!s || !s->LeftPot || !s->RightPot || !day->HasClient || !day->ThatRandom || !s->LeftPot->Holds(day->ThatRandom)) return false;
        // Requiring some weight on the right rules out an empty pan; the tolerance absorbs float
        // rounding in the sums.
        return s->RightPot->Weight > 0 && std::fabs(s->LeftPot->Weight - s->RightPot->Weight) < 1e-5f;
    }
    return false;
}

bool CustomerDoneSpeaking(engine::Engine& e) {
    for (auto& root : e.scene().roots())
        if (DayLogic* day = root->GetComponentInChildren<DayLogic>()) return !day->CurrentCustomer() || day->CurrentCustomer()->TypingDone();
    return true;
}

bool ServeFirstCustomer(engine::Engine& e, const std::function<void()>& play, const std::function<void()>& tick) {
    if (!RunUntil(play, [&] { return Balanced(e); }, 60 * 60)) return false;
    RunUntil(tick, [&] { return CustomerDoneSpeaking(e); }, 240);
    RunUntil(tick, [] { return false; }, 30);
    return true;
}

}  // namespace cwtools
