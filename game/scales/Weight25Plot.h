#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The optional 25 g weight: in play only when the store int "25gr" is 1 (which also makes the
// orders finer).
class Weight25Plot : public engine::Component {
public:
    void Set25GrWeight();
    void Disable25GrWeight();

    void Awake() override;
    static void Bind(engine::ClassBinder<Weight25Plot>& b);
};
