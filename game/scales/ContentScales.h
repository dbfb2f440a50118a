#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Marks the content object of a scales model; it has no behaviour.
class ContentScales : public engine::Component {
public:
    static void Bind(engine::ClassBinder<ContentScales>& b);
};
