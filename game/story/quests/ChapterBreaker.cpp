/*
 * Break stores the day after the current one as the next character's day to come: called on day 4,
 * it stores 5.
 */
#include "game/story/quests/ChapterBreaker.h"

#include "engine/core/Registry.h"
#include "game/story/quests/NPCGiveQuest.h"

void ChapterBreaker::Break() {
    if (_nextChapter) _nextChapter->NextDayComing(1);
}

void ChapterBreaker::Bind(engine::ClassBinder<ChapterBreaker>& b) {
    b.field("_nextChapter", &ChapterBreaker::_nextChapter);
    b.method("Break", &ChapterBreaker::Break);
}
ENGINE_REGISTER_COMPONENT(ChapterBreaker);
