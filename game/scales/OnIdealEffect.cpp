#include "game/scales/OnIdealEffect.h"

void OnIdealEffect::Bind(engine::ClassBinder<OnIdealEffect>& b) { b.method("Play", &OnIdealEffect::Play); }
ENGINE_REGISTER_COMPONENT(OnIdealEffect);
