/*
 * Speaks a list of phrases through a clickable bubble. StartTalking shows the bubble, listens for
 * its clicks, loads the current language's list into the numerator and puts the first phrase on
 * the label. From then on the clicks drive OnBubbleClick until Silence hides the bubble, stops
 * listening and fires _told. The bubble, label and phrase list must be set beforehand, while the
 * typer is optional.
 */
#include "game/story/dialogue/Narrator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/dialogue/PhraseTyper.h"
#include "game/story/dialogue/PhrasesNumerator.h"

void Narrator::StartTalking() {
    if (!_bubble || !_label || !_phrases) {
        engine::LogError("Narrator: the bubble, the label and the phrase list must be set");
        return;
    }
    _bubble->gameObject().SetActive(true);
    // Starting again while talking restarts the phrases but must not add a second listener, or one
    // click would advance twice.
    if (!_listening) {
        // The token is checked before any member is touched, so a click arriving after the
        // narrator is gone does nothing.
        auto life = lifeToken();
        _clickToken = _bubble->onClick.AddListener([this, life] {
            if (!life.expired()) OnBubbleClick();
        });
        _listening = true;
    }
    SetLocalizatedPhrases();
    // Nothing to say in this language: silent again at once.
    if (!_phrases->HasNext()) {
        // Goes through Silence so that _told still fires for whoever waits for the end.
        Silence();
        return;
    }
    NextPhrase();
}

void Narrator::SetLocalizatedPhrases() {
    // Setting new phrases does not move the cursor; without Clear a restart would go on from the
    // old position.
    _phrases->Clear();
    _phrases->Phrases(LocalisedText::Pick(_textRu, _textEn));
}

void Narrator::NextPhrase() { _label->text(_phrases->GetNext()); }

void Narrator::OnBubbleClick() {
    // Typing is checked first, so a click never cuts a phrase short. With two phrases clicked
    // while they type, click 1 completes the first, 2 says the second, 3 completes it and 4 ends
    // the talk.
    if (_phraseTyper && _phraseTyper->IsTyping()) _phraseTyper->Skip();
    else if (_phrases->HasNext()) NextPhrase();
    else Silence();
}

void Narrator::Silence() {
    if (_bubble) {
        _bubble->gameObject().SetActive(false);
        if (_listening) _bubble->onClick.RemoveListener(_clickToken);
    }
    _listening = false;
    // Fired last, with the listening state already reset, so a listener that calls StartTalking
    // again subscribes afresh.
    _told.Invoke();
}

void Narrator::Bind(engine::ClassBinder<Narrator>& b) {
    b.field("_bubble", &Narrator::_bubble);
    b.field("_label", &Narrator::_label);
    b.field("_phrases", &Narrator::_phrases);
    b.field("_phraseTyper", &Narrator::_phraseTyper);
    b.field("_textRu", &Narrator::_textRu);
    b.field("_textEn", &Narrator::_textEn);
    b.field("_told", &Narrator::_told);
    b.method("StartTalking", &Narrator::StartTalking);
    b.validate([](const Narrator& n, engine::ValidationReport& r) {
        if (n._textRu.size() != n._textEn.size()) r.Add("_textRu", "must have as many phrases as _textEn");
        if (n._textEn.empty()) r.Add("_textEn", "needs at least one phrase");
    });
}
ENGINE_REGISTER_COMPONENT(Narrator);
