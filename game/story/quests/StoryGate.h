#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

// Opens once every store int under _keys is non-zero: the story events that may complete the
// last condition call Check(), and the first call that finds them all raises _passed.
class StoryGate : public engine::Component {
public:
    std::vector<std::string> _keys;
    engine::BoundEvent _passed;

    bool AllDone() const;
    void Check();

    static void Bind(engine::ClassBinder<StoryGate>& b);

private:
    bool _opened = false;
};
