/*
 * Shows the Blinking object when the quest log changes and hides it on StopBlinking. Start
 * launches Listen, which puts its callback into OneQuestArc::OnQuestLogChanged after a delay of
 * two frames.
 */
#include "game/story/quests/BlinkingQuestButton.h"

#include "engine/core/Registry.h"
#include "game/story/quests/OneQuestArc.h"

void BlinkingQuestButton::StartBlinking() {
    if (Blinking) Blinking->SetActive(true);
}

void BlinkingQuestButton::StopBlinking() {
    if (Blinking) Blinking->SetActive(false);
}

void BlinkingQuestButton::Start() { StartRoutine(Listen()); }

// Two frames: the arcs restore themselves and clear the callback in their scene start first.
engine::Routine BlinkingQuestButton::Listen() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    auto life = lifeToken();
    // Assigning replaces the callback held before, so one button at a time is told of changes.
    OneQuestArc::OnQuestLogChanged = [this, life] {
        if (!life.expired()) StartBlinking();
    };
}

void BlinkingQuestButton::Bind(engine::ClassBinder<BlinkingQuestButton>& b) {
    b.field("Blinking", &BlinkingQuestButton::Blinking);
    b.method("StartBlinking", &BlinkingQuestButton::StartBlinking);
    b.method("StopBlinking", &BlinkingQuestButton::StopBlinking);
}
ENGINE_REGISTER_COMPONENT(BlinkingQuestButton);
