#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Shows its object when the scene is created iff the store int PPName equals ActiveID.
class PPSetActive : public engine::Component {
public:
    std::string PPName;
    int ActiveID = 0;

    void SetPPActive(bool isActive);

    void Awake() override;
    static void Bind(engine::ClassBinder<PPSetActive>& b);
};
