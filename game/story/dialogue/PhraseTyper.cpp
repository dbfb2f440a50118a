/*
 * Mirrors a typewriter's started and shown events into a flag. OnEnable subscribes and keeps the
 * tokens that OnDisable needs to unsubscribe.
 */
#include "game/story/dialogue/PhraseTyper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Typewriter.h"

void PhraseTyper::OnEnable() {
    // A typewriter set through the bound field wins; otherwise the one on the same object is used,
    // and with neither the tracker stays idle.
    if (!_textAnimatorPlayer) _textAnimatorPlayer = gameObject().GetComponent<engine::Typewriter>();
    if (!_textAnimatorPlayer) return;
    auto life = lifeToken();
    _started = _textAnimatorPlayer->typingStarted += [this, life] {
        if (!life.expired()) StartTyping();
    };
    _shown = _textAnimatorPlayer->textShown += [this, life] {
        if (!life.expired()) StopTyping();
    };
}

// Without this, each new enable would add another pair of listeners.
void PhraseTyper::OnDisable() {
    if (!_textAnimatorPlayer) return;
    _textAnimatorPlayer->typingStarted -= _started;
    _textAnimatorPlayer->textShown -= _shown;
}

// Leaves the flag alone; it falls when the typewriter reports textShown.
void PhraseTyper::Skip() {
    if (_textAnimatorPlayer) _textAnimatorPlayer->Skip();
}

void PhraseTyper::Bind(engine::ClassBinder<PhraseTyper>& b) {
    b.field("_textAnimatorPlayer", &PhraseTyper::_textAnimatorPlayer);
    b.method("Skip", &PhraseTyper::Skip);
}
ENGINE_REGISTER_COMPONENT(PhraseTyper);
