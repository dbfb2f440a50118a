#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Typewriter;
}

// Tracks whether a label's typewriter is typing, while the tracker is shown.
class PhraseTyper : public engine::Component {
public:
    bool IsTyping() const { return _isTyping; }
    void IsTyping(bool value) { _isTyping = value; }

    void StartTyping() { _isTyping = true; }
    void StopTyping() { _isTyping = false; }
    // Shows the rest of the phrase at once.
    void Skip();

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ClassBinder<PhraseTyper>& b);

private:
    engine::Typewriter* _textAnimatorPlayer = nullptr;
    bool _isTyping = false;
    engine::Event<>::Token _started = 0, _shown = 0;
};
