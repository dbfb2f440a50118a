/*
 * Binds the suspect's numbers and the button reference by name for the engine's registry.
 */
#include "game/story/Quests.h"

void Quests::Bind(engine::ClassBinder<Quests>& b) {
    b.field("SuspectWeight", &Quests::SuspectWeight);
    b.field("SuspectFrequacy", &Quests::SuspectFrequacy);
    b.field("MentButton", &Quests::MentButton);
}
ENGINE_REGISTER_COMPONENT(Quests);
