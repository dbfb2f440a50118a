/*
 * Picks the note for the current day and links it to the dark screen. SetNote stores a day per
 * note id, which Note::Check compares with today. CheckAllNotes wires the first match, or else
 * activates a no-news note chosen by a stored counter, without wiring it.
 */
#include "game/presentation/NotesHub.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/presentation/Note.h"
#include "game/progress/SaveStore.h"

void NotesHub::SetNote(int id, int DayToAppear) { SaveStore::SetInt(std::to_string(id) + "NoteDay", DayToAppear); }

void NotesHub::CheckAllNotes() {
    for (Note* note : _notes) {
        // The first match ends the search, so list order is priority. The no-news counter stays
        // put on such a day.
        if (note && note->Check()) {
            Wire(*note);
            return;
        }
    }
    if (_noNewsNotes.empty()) return;
    const int count = static_cast<int>(_noNewsNotes.size());
    // With 3 notes, a counter of 4 gives index 1 and a counter of -1 gives index 2.
    const int shown = SaveStore::GetInt("NoNewsPPID");
    // A damaged negative counter still picks a note of the set.
    if (Note* note = _noNewsNotes[((shown % count) + count) % count]) note->Activate();
    // The counter moves on even if the chosen entry is null, so a gap in the list cannot stall the
    // rotation.
    SaveStore::SetInt("NoNewsPPID", SaveStore::Add(shown, 1));
}

// Listeners are added and not removed here, so a note should be wired once.
void NotesHub::Wire(Note& note) {
    std::weak_ptr<void> life = lifeToken();
    note.OnOpen += [this, life] {
        if (!life.expired()) BlackIn();
    };
    note.OnClose += [this, life] {
        if (!life.expired()) BlackOut();
    };
    if (!note.isForced || !ForceOpen) return;
    ForceOpen->gameObject().SetActive(true);
    // This listener touches only the note, so it tests the note's lifetime and not the hub's.
    std::weak_ptr<void> noteLife = note.lifeToken();
    Note* target = &note;
    ForceOpen->onClick.AddListener([target, noteLife] {
        if (!noteLife.expired()) target->Click();
    });
    // Hides the button however the note was opened, by the button or by a tap on the note itself.
    note.OnOpen += [this, life] {
        if (!life.expired() && ForceOpen) ForceOpen->gameObject().SetActive(false);
    };
}

void NotesHub::BlackIn() {
    if (!BlackScreen) return;
    // A fade-out still running would work against this fade and switch the screen off behind the
    // open note.
    engine::Tweens::Kill(BlackScreen);
    BlackScreen->gameObject().SetActive(true);
    engine::Tweens::Fade(BlackScreen, kBlackAlpha, kFadeSeconds);
}

void NotesHub::BlackOut() {
    if (!BlackScreen) return;
    engine::Tweens::Kill(BlackScreen);
    engine::GameObject* screen = &BlackScreen->gameObject();
    // The end callback uses only the screen object, so it holds that object's token and works
    // without the hub.
    std::weak_ptr<void> life = screen->lifeToken();
    engine::Tweens::Fade(BlackScreen, 0, kFadeSeconds).Then([screen, life] {
        if (!life.expired()) screen->SetActive(false);
    });
}

void NotesHub::Bind(engine::ClassBinder<NotesHub>& b) {
    b.field("BlackScreen", &NotesHub::BlackScreen);
    b.field("_notes", &NotesHub::_notes);
    b.field("_noNewsNotes", &NotesHub::_noNewsNotes);
    b.field("ForceOpen", &NotesHub::ForceOpen);
    b.method("CheckAllNotes", &NotesHub::CheckAllNotes);
    b.method("BlackIn", &NotesHub::BlackIn);
    b.method("BlackOut", &NotesHub::BlackOut);
}
ENGINE_REGISTER_COMPONENT(NotesHub);
