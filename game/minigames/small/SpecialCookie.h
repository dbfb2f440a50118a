#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/quests/IDoneable.h"

// A special cookie order, as far as the quests read it: done while the store int named by
// _name is 1 (the last cookie bought met this order's rule). The rule itself belongs to the
// cookie machine.
class SpecialCookie : public engine::Component, public IDoneable {
public:
    std::string _name;

    bool IsDone() const override;
    void IsDone(bool value) override;

    static void Bind(engine::ClassBinder<SpecialCookie>& b);
};
