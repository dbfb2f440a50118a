#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// Makes the journal button blink whenever the journal changes during the day (not when the
// arcs are restored at the scene start).
class BlinkingQuestButton : public engine::Component {
public:
    engine::GameObject* Blinking = nullptr;

    void StartBlinking();
    // The journal was opened: the button stops blinking.
    void StopBlinking();

    void Start() override;
    static void Bind(engine::ClassBinder<BlinkingQuestButton>& b);

private:
    // A listener left from a freed button ends silently; the next scene's arcs clear it.
    engine::Routine Listen();
};
