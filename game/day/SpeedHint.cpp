/*
 * Shows a panel with a hint once, then hides it after ShowSeconds. Start decides whether the hint
 * is still due; Update waits for the first customer, opens the panel and counts down. The fades
 * and the countdown use real time, so speeding up or pausing the day does not change how long the
 * text can be read.
 */
#include "game/day/SpeedHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"

void SpeedHint::Start() {
    // Day 1 is the lesson; the hint waits for the first ordinary day after it.
    _done = SaveStore::HasKey(kShownKey) || SaveStore::GetInt("Days") < 2;
    if (Panel) Panel->SetActive(false);
}

void SpeedHint::Update() {
    if (!_done && Panel && Day && Day->AmountClients >= 1 && !Day->isTutor) {
        _done = true;
        // Stored on opening rather than on closing, so leaving the scene halfway does not bring
        // the hint back.
        SaveStore::SetInt(kShownKey, 1);
        if (Label) Label->text(LocalisedText::Pick(TextRU, TextEN));
        Panel->SetActive(true);
        if (Group) {
            Group->alpha = 0;
            engine::Tweens::Fade(Group, 1, 0.4f).RealTime().TieTo(Panel);
        }
        _showing = true;
        _left = ShowSeconds;
    }
    if (_showing) {
        _left -= engine::Time::unscaledDeltaTime();
        if (_left <= 0) {
            _showing = false;
            if (Group) {
                // The panel must stay active until the fade ends, or the fade would not be seen;
                // without a group there is nothing to fade and it is hidden at once.
                engine::Tweens::Fade(Group, 0, 0.4f).RealTime().TieTo(Panel).Then([this] { Panel->SetActive(false); });
            } else {
                Panel->SetActive(false);
            }
        }
    }
}

void SpeedHint::Bind(engine::ClassBinder<SpeedHint>& b) {
    b.field("Day", &SpeedHint::Day);
    b.field("Panel", &SpeedHint::Panel);
    b.field("Label", &SpeedHint::Label);
    b.field("Group", &SpeedHint::Group);
    b.field("TextRU", &SpeedHint::TextRU);
    b.field("TextEN", &SpeedHint::TextEN);
    b.field("ShowSeconds", &SpeedHint::ShowSeconds);
}
ENGINE_REGISTER_COMPONENT(SpeedHint);
