#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/story/dialogue/Replicas.h"

class CustomersHub;

// The greetings of the first days, handed to every customer of the shop.
class FirstDayPhrases : public engine::Component {
public:
    void Apply();
    static void Bind(engine::ClassBinder<FirstDayPhrases>& b);

private:
    CustomersHub* _customersHub = nullptr;
    NPC::Dialogue::Replicas _replicas;
};
