/*
 * Registers a marker component that has no fields to bind.
 */
#include "game/scales/ContentScales.h"

#include "engine/core/Registry.h"

void ContentScales::Bind(engine::ClassBinder<ContentScales>&) {}
ENGINE_REGISTER_COMPONENT(ContentScales);
