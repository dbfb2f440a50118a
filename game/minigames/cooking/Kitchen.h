#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The kitchen scene's back button.
class Kitchen : public engine::Component {
public:
    // Loads the scene the kitchen was opened from (the end-of-day screen when none was recorded).
    void OnBackButtonClick();

    static void Bind(engine::ClassBinder<Kitchen>& b);
};
