/*
 * Passes the component's start on to whatever is bound to _started.
 */
#include "game/presentation/FinalScene.h"

#include "engine/core/Registry.h"

void FinalScene::Start() { _started.Invoke(); }

void FinalScene::Bind(engine::ClassBinder<FinalScene>& b) { b.field("_started", &FinalScene::_started); }
ENGINE_REGISTER_COMPONENT(FinalScene);
