#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/dialogue/LocalisedText.h"

// A fixed label of the end-of-day screen and its notes in both languages: when created, puts
// the line for the stored "Language" into the Text on its own object (none: nothing happens).
class EndDayLabel : public engine::Component {
public:
    LocalisedText Label;

    static void Bind(engine::ClassBinder<EndDayLabel>& b);

protected:
    void Awake() override;
};
