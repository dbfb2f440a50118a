/*
 * Binds Hit for scene data and registers the component type.
 */
#include "tests/support/HitCounter.h"

#include "engine/core/Registry.h"

void HitCounter::Bind(engine::ClassBinder<HitCounter>& b) { b.method("Hit", &HitCounter::Hit); }
ENGINE_REGISTER_COMPONENT(HitCounter);
