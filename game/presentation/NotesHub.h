#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class Note;

// The notes journal of the end-of-day screen: shows the note scheduled for today (the first one
// in priority order), or else the next of the no-news notes in rotation, and darkens the screen
// behind a scheduled note while it is open.
class NotesHub : public engine::Component {
public:
    engine::Image* BlackScreen = nullptr;
    std::vector<Note*> _notes;
    std::vector<Note*> _noNewsNotes;
    engine::Button* ForceOpen = nullptr;

    // Schedules note `id` for the day `DayToAppear` (store int "{id}NoteDay").
    static void SetNote(int id, int DayToAppear);

    // Chooses and shows today's note; called by the end-of-day screen after it counted the day.
    void CheckAllNotes();
    void BlackIn();
    void BlackOut();

    static constexpr float kBlackAlpha = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    static void Bind(engine::ClassBinder<NotesHub>& b);

private:
    void Wire(Note& note);
};
