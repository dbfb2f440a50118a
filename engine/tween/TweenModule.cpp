/*
 * Drives the tweens of the running engine once per Tweens frame point. New tweens wait in _added;
 * Update merges them into _running, advances the list, then drops those that ended or now belong
 * to a sequence. Killing marks or completes a tween but leaves its entry in the list, so it can be
 * called from a tween callback; the sweep in Update removes the entry.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

static const bool kTweenModuleRegistered =
    (Engine::RegisterModuleFactory(20, [](Engine& e) { return std::make_unique<TweenModule>(e); }), true);

TweenModule::~TweenModule() {
    // Handles may outlive the engine; their tweens end here.
    for (auto* list : {&_running, &_added})
        for (auto& t : *list) {
            if (t->IsActive()) t->killed = true;
            t->Release();
        }
}

TweenModule* TweenModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<TweenModule>() : nullptr;
}

void TweenModule::OnFramePoint(FramePoint point) {
    if (point == FramePoint::Tweens) Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenModule::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) _added.push_back(std::move(tween));
}

void TweenModule::Merge() {
    if (_added.empty()) return;
    _running.insert(_running.end(), std::make_move_iterator(_added.begin()), std::make_move_iterator(_added.end()));
    _added.clear();
}

void TweenModule::Update(double scaledDelta, double unscaledDelta) {
    if (_updating) return;
    _updating = true;
    Merge();
    // Tweens added by callbacks go to _added, so this list stays put while it runs.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // This reference stays valid because nothing grows or shrinks _running while callbacks
        // run: Add writes to _added and a nested Update returns at once.
        TweenCore& t = *_running[i];
        t.Advance(t.unscaled ? unscaledDelta : scaledDelta);
    }
    auto over = std::remove_if(_running.begin(), _running.end(), [](const std::shared_ptr<TweenCore>& t) {
        // Ownership is tested first, so a tween taken by a sequence leaves this list without
        // Release, which would strip the callbacks its sequence still runs.
        if (t->owner) return true;  // taken by a sequence
        if (t->IsActive()) return false;
        t->Release();
        return true;
    });
    _running.erase(over, _running.end());
    _updating = false;
}

int TweenModule::KillMatching(const GameObject* obj, const Component* c, bool complete) {
    const bool all = !obj && !c;
    int n = 0;
    // Completing can start new tweens (callbacks); they land in _added and are not visited.
    for (auto* list : {&_running, &_added}) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copies the pointer instead of referring to the slot: Complete can run callbacks that
            // add tweens, and growing _added may move its elements.
            std::shared_ptr<TweenCore> t = (*list)[i];
            if (t->owner || !t->IsActive()) continue;
            if (all || (obj && t->TargetIs(obj)) || (c && t->TargetIs(c))) {
                if (complete)
                    t->Complete();
                else
                    t->killed = true;
                ++n;
            } else {
                // A sequence that does not match may still hold matching tweens; these are killed
                // even when complete is set, as the flag is not passed on.
                n += t->KillNested(obj, c);
            }
        }
    }
    return n;
}

int TweenModule::Kill(const GameObject* target, bool complete) { return target ? KillMatching(target, nullptr, complete) : 0; }
int TweenModule::Kill(const Component* target, bool complete) { return target ? KillMatching(nullptr, target, complete) : 0; }

int TweenModule::KillAll(bool complete) { return KillMatching(nullptr, nullptr, complete); }

std::size_t TweenModule::activeCount() const {
    std::size_t n = 0;
    for (auto* list : {&_running, &_added})
        for (auto& t : *list) n += !t->owner && t->IsActive() && !t->TargetGone();
    return n;
}

}  // namespace engine
