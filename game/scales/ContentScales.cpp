#include "game/scales/ContentScales.h"

void ContentScales::Bind(engine::ClassBinder<ContentScales>&) {}
ENGINE_REGISTER_COMPONENT(ContentScales);
