#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/visitors/Gift.h"

class DayLogic;

// The gifts story effects hand out by index.
class GiftsContainer : public engine::Component {
public:
    ::DayLogic* _dayLogic = nullptr;
    std::vector<Gift> _gifts;

    void Congratulate(int id);

    static void Bind(engine::ClassBinder<GiftsContainer>& b);
};
