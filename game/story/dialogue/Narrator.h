#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class PhraseTyper;
class PhrasesNumerator;

// Walks through a fixed list of phrases in a bubble: a click while a phrase types completes it,
// a click after it says the next one, and after the last one the narrator falls silent.
class Narrator : public engine::Component {
public:
    void StartTalking();
    void SetLocalizatedPhrases();
    void NextPhrase();
    void OnBubbleClick();
    void Silence();

    bool talking() const { return _listening; }

    static void Bind(engine::ClassBinder<Narrator>& b);

private:
    engine::Button* _bubble = nullptr;
    engine::Text* _label = nullptr;
    PhrasesNumerator* _phrases = nullptr;
    PhraseTyper* _phraseTyper = nullptr;
    std::vector<std::string> _textRu, _textEn;
    engine::BoundEvent _told;
    bool _listening = false;
    std::uint64_t _clickToken = 0;
};
