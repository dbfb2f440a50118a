/*
 * Shows the stages of one note and turns them on taps. Check or Activate records where the small
 * picture rests, and ZoomOut returns it there, so one of them must come before the first tap. At
 * stage 0 a tap zooms in and leaves the page turn to a routine; later taps turn at once.
 */
#include "game/presentation/Note.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/progress/SaveStore.h"

namespace {
// In C++ the remainder keeps the sign of v, so n is added before the second division: Wrap(-1, 3)
// goes -1, 2, 2. n must be above zero.
int Wrap(int v, int n) { return ((v % n) + n) % n; }
}  // namespace

void Note::CurrentStage(int value) {
    const int n = static_cast<int>(Stages.size());
    if (n > 0) {
        // Hiding comes before showing: with a single stage both indexes are 0, and the stage must
        // end up visible.
        if (auto* before = Stages[Wrap(value - 1, n)]) before->SetActive(false);
        if (auto* now = Stages[Wrap(value, n)]) now->SetActive(true);
    }
    currentStage = value;
}

int Note::MyDay() const { return SaveStore::GetInt(std::to_string(ID) + "NoteDay"); }

bool Note::Check() {
    const bool today = SaveStore::GetInt("Days") == MyDay();
    if (!Stages.empty() && Stages[0]) Stages[0]->SetActive(today);
    // Taken while the picture is at rest; after a zoom in, these values would be those of the
    // centre.
    if (today) RecordStart();
    return today;
}

void Note::Activate() {
    if (!Stages.empty() && Stages[0]) Stages[0]->SetActive(true);
    RecordStart();
}

void Note::Click() {
    // A tap while the small picture is still flying to the centre would skip page 1.
    if (_zoomingIn) return;
    if (currentStage == 0) {
        ZoomIn();
        StartRoutine(TurnToFirstPage());
        return;
    }
    const int before = currentStage;
    CurrentStage(currentStage + 1);
    // With three stages, the tap on stage 2 calls CurrentStage(3), which hides stage 2 and shows
    // stage 0. The count then goes from 3 back to 0, so the next tap opens the note afresh.
    if (before >= static_cast<int>(Stages.size()) - 1) {
        ZoomOut();
        currentStage = 0;
    }
}

engine::Routine Note::TurnToFirstPage() {
    _zoomingIn = true;
    co_await engine::WaitSeconds{kZoomSeconds};
    _zoomingIn = false;
    CurrentStage(currentStage + 1);
}

// Click ignores taps while this flag is set, so it must not stay set if the note is disabled
// during the zoom.
void Note::OnDisable() { _zoomingIn = false; }

void Note::ZoomIn() {
    OnOpen.Invoke();
    if (Stages.empty() || !Stages[0]) return;
    engine::Tweens::Kill(Stages[0]);
    engine::Tweens::Anchor(Stages[0]->rectTransform(), {0, 0}, kZoomSeconds);
    engine::Tweens::Scale(&Stages[0]->transform(), engine::Vec3{1, 1, 1}, kZoomSeconds);
}

void Note::ZoomOut() {
    OnClose.Invoke();
    if (Stages.empty() || !Stages[0]) return;
    engine::Tweens::Kill(Stages[0]);
    engine::Tweens::Anchor(Stages[0]->rectTransform(), _startPosition, kZoomSeconds);
    engine::Tweens::Scale(&Stages[0]->transform(), _startScale, kZoomSeconds);
}

void Note::RecordStart() {
    if (Stages.empty() || !Stages[0]) return;
    if (auto* rect = Stages[0]->rectTransform()) _startPosition = rect->anchoredPosition;
    _startScale = Stages[0]->transform().localScale();
}

void Note::Bind(engine::ClassBinder<Note>& b) {
    b.field("Stages", &Note::Stages);
    b.field("isForced", &Note::isForced);
    b.field("ID", &Note::ID);
    b.method("Click", &Note::Click);
    b.method("ZoomIn", &Note::ZoomIn);
    b.method("ZoomOut", &Note::ZoomOut);
    b.method("Activate", &Note::Activate);
}
ENGINE_REGISTER_COMPONENT(Note);
