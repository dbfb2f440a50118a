/*
 * Steps through a phrase list with an index that starts at -1, so GetNext moves first and then
 * reads.
 */
#include "game/story/dialogue/PhrasesNumerator.h"

#include "engine/core/Registry.h"

std::string PhrasesNumerator::GetNext() {
    if (!HasNext()) return {};
    ++_index;
    return _phrases[_index];
}

void PhrasesNumerator::Clear() {
    // Reset together with the list, or the next list would start midway.
    _index = -1;
    _phrases.clear();
}

void PhrasesNumerator::Bind(engine::ClassBinder<PhrasesNumerator>& b) {}
ENGINE_REGISTER_COMPONENT(PhrasesNumerator);
