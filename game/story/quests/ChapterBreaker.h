#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class NPCGiveQuest;

// Ends a chapter: the next chapter's first character comes tomorrow.
class ChapterBreaker : public engine::Component {
public:
    NPCGiveQuest* _nextChapter = nullptr;

    void Break();
    static void Bind(engine::ClassBinder<ChapterBreaker>& b);
};
