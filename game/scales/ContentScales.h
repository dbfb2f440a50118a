#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

// Marks the content object of a scales model; it has no behaviour.
class ContentScales : public engine::Component {
public:
    static void Bind(engine::ClassBinder<ContentScales>& b);
};
