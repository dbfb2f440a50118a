#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Marks a goods template as a sweet (the spy sweet recognises sweets by it).
class Candie : public engine::Component {
public:
    static void Bind(engine::ClassBinder<Candie>& b);
};
