#pragma once
#include "game/progress/SceneLoader.h"

// The loader on the kitchen's way in; it opens its scene like any SceneLoader.
class KitchenLoader : public SceneLoader {
public:
    void Initialize() override;

    static void Bind(engine::ClassBinder<KitchenLoader>& b);
};
