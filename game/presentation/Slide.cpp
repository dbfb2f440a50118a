/*
 * Ties one slide to its animator and its optional button. Awake() looks up the animator and starts
 * listening for clicks, which it passes on as _clicked; Show() may run before that and then finds
 * the animator itself. Bind() exposes the fields and Show(), and adds the checks on the slide's
 * setup.
 */
#include "game/presentation/Slide.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

void Slide::Awake() {
    _animator = gameObject().GetComponent<engine::Animator>();
    if (!_button) return;
    // The listener holds a plain `this`, so it tests the slide's life token first; once that has
    // expired, a click does nothing.
    std::weak_ptr<void> life = lifeToken();
    _button->onClick.AddListener([this, life] {
        if (!life.expired()) _clicked.Invoke();
    });
}

void Slide::Show() {
    // Raised before the animator is looked at, so listeners hear of the slide even when there is
    // no animator to trigger.
    _opened.Invoke();
    // A slide that has not woken yet (its object was hidden) still gets its trigger.
    if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
    if (_animator) _animator->SetTrigger(ShowTrigger);
}

void Slide::Bind(engine::ClassBinder<Slide>& b) {
    b.field("_button", &Slide::_button)
        .field("_opened", &Slide::_opened)
        .field("_clicked", &Slide::_clicked)
        .method("Show", &Slide::Show)
        .checkOnLoad([](const Slide& s, engine::ValidationReport& r) {
            if (!s.gameObject().GetComponent<engine::Animator>()) r.Add("", "needs an Animator on its object");
        })
        .validate([](const Slide& s, engine::ValidationReport& r) {
            const auto* a = s.gameObject().GetComponent<engine::Animator>();
            // The load check above already reports a missing Animator; returning here avoids a
            // second message for the same cause.
            if (!a) return;
            for (const auto& t : a->transitions)
                if (t.trigger == ShowTrigger) return;
            r.Add("", "its Animator has no transition on the \"Show\" trigger, so the slide never appears");
        });
}
ENGINE_REGISTER_COMPONENT(Slide);
