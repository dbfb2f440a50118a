/*
 * Loads the day scene with the day, rating, first sweet and language stored beforehand, and waits
 * for labels in it to finish typing.
 */
#include "tests/game/story/StoryDayFixture.h"

#include <memory>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Typewriter.h"
#include "game/progress/SaveStore.h"

namespace storytest {

void StoryDayFixture::LoadShippedDay(int days, int language) {
    SaveStore::SetInt("Days", days);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("Candy0", 1);
    SaveStore::SetInt("Language", language);
    auto recorder = std::make_unique<engine::RecordingAnalytics>();
    // Taken before the move, which empties the unique_ptr; the engine owns the recorder from then
    // on.
    analytics = recorder.get();
    engine->SetAnalytics(std::move(recorder), nullptr);
    LoadContentScene("Day");
    engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
    input = std::make_unique<cwtest::InputDriver>(*engine);
    StepFrames(3);
}

bool StoryDayFixture::TypedOut(const std::string& labelPath, double seconds) {
    return StepUntil([&] {
        auto* t = Get<engine::Typewriter>(labelPath);
        // A label that is not found counts as unfinished, so the wait runs out.
        return t && !t->isTyping();
    }, seconds);
}

}  // namespace storytest
