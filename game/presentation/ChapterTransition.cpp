/*
 * Ends the day into one of several fixed scenes. Each public operation picks a scene name and
 * hands it to EndDayInto, which passes it with the shared _delay to the day logic.
 */
#include "game/presentation/ChapterTransition.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SceneTransition.h"

void ChapterTransition::TransitToSecondChapter() { EndDayInto("FirstChapterToSecond"); }
void ChapterTransition::TransitToThirdChapter() { EndDayInto("SecondChapterToThird"); }
void ChapterTransition::TransitToFourthChapter() { EndDayInto("ThirdChapterToFourth"); }
void ChapterTransition::TransitToFinal() { EndDayInto("FinalSlideShow"); }

void ChapterTransition::TransitToCookietron() {
    // Set before the day is ended, so the value is in place by the time the next scene loads. The
    // other transitions leave it as it was.
    SceneTransition::_PreviousSceneName = "EndDayScreen";
    EndDayInto("ToCookietron");
}

void ChapterTransition::EndDayInto(const std::string& sceneName) {
    // Without a day logic the request is dropped and the scene stays.
    if (_dayLogic) _dayLogic->EndDayWait(sceneName, _delay);
}

void ChapterTransition::Bind(engine::ClassBinder<ChapterTransition>& b) {
    b.field("_dayLogic", &ChapterTransition::_dayLogic)
        .field("_delay", &ChapterTransition::_delay)
        .method("TransitToSecondChapter", &ChapterTransition::TransitToSecondChapter)
        .method("TransitToThirdChapter", &ChapterTransition::TransitToThirdChapter)
        .method("TransitToFourthChapter", &ChapterTransition::TransitToFourthChapter)
        .method("TransitToFinal", &ChapterTransition::TransitToFinal)
        .method("TransitToCookietron", &ChapterTransition::TransitToCookietron)
        .checkOnLoad([](const ChapterTransition& t, engine::ValidationReport& r) {
            // Zero is accepted and adds no delay of its own.
            if (t._delay < 0) r.Add("_delay", "must not be negative");
        })
        .validate([](const ChapterTransition& t, engine::ValidationReport& r) {
            // EndDayInto skips a null day logic silently, so this report is where the missing link
            // shows.
            if (!t._dayLogic) r.Add("_dayLogic", "no day controller to end the day with");
        });
}
ENGINE_REGISTER_COMPONENT(ChapterTransition);
