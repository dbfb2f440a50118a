/*
 * Registers a component without bound fields; its presence is all it tells.
 */
#include "game/day/Candie.h"

#include "engine/core/Registry.h"

void Candie::Bind(engine::ClassBinder<Candie>& b) {}
ENGINE_REGISTER_COMPONENT(Candie);
