/*
 * Registers a loader with SceneLoader's bindings and an Initialize() that does nothing.
 */
#include "game/progress/KitchenLoader.h"

#include "engine/core/Registry.h"

void KitchenLoader::Initialize() {}

void KitchenLoader::Bind(engine::ClassBinder<KitchenLoader>& b) { b.base<SceneLoader>(); }
ENGINE_REGISTER_COMPONENT(KitchenLoader);
