/*
 * Registers the base effect and exposes Play by name.
 */
#include "game/scales/OnIdealEffect.h"

#include "engine/core/Registry.h"

void OnIdealEffect::Bind(engine::ClassBinder<OnIdealEffect>& b) { b.method("Play", &OnIdealEffect::Play); }
ENGINE_REGISTER_COMPONENT(OnIdealEffect);
