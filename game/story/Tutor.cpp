#include "game/story/Tutor.h"

#include "engine/ui/Text.h"

engine::Text* Tutor::LabelOf(engine::GameObject* bubble) {
    if (!bubble) return nullptr;
    if (auto* t = bubble->GetComponent<engine::Text>()) return t;
    return bubble->GetComponentInChildren<engine::Text>(true);
}

// The lesson itself comes with the tutorial work in progress.
void Tutor::OnEnable() {}
void Tutor::Update() {}
