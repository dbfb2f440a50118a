#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class DayLogic;

// Ends the day into a slide-show scene at the end of a chapter or story arc. Each operation is
// bound in the day scene's data to a story event; the scene loads _delay + 2 seconds later.
class ChapterTransition : public engine::Component {
public:
    DayLogic* _dayLogic = nullptr;
    float _delay = 0;

    void TransitToSecondChapter();
    void TransitToThirdChapter();
    void TransitToFourthChapter();
    void TransitToFinal();
    // The cookie machine's back button then returns to the end-of-day screen.
    void TransitToCookietron();

    static void Bind(engine::ClassBinder<ChapterTransition>& b);

private:
    void EndDayInto(const std::string& sceneName);
};
