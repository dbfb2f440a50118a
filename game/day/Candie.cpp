#include "game/day/Candie.h"

void Candie::Bind(engine::ClassBinder<Candie>& b) {}
ENGINE_REGISTER_COMPONENT(Candie);
