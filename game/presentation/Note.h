#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

// A small document of the notes journal (a clipping, a letter, a page of news) that belongs to
// one day. Stage 0 is the small picture, which also zooms to the centre of the screen; stages 1
// and up are its pages. A tap on the small picture zooms it in and turns to page 1, each further
// tap turns a page, and the tap after the last page shows the small picture again and puts it back.
class Note : public engine::Component {
public:
    std::vector<engine::GameObject*> Stages;
    bool isForced = false;
    int ID = 0;

    engine::Event<> OnOpen;
    engine::Event<> OnClose;

    int CurrentStage() const { return currentStage; }
    // Hides stage (value - 1) mod n, shows stage value mod n and keeps value.
    void CurrentStage(int value);
    // The day on which the note is shown: the store int "{ID}NoteDay" (0: never).
    int MyDay() const;

    // Shows the small picture exactly on the note's day; true (with the start place recorded) then.
    bool Check();
    // Shows the small picture whatever the day and records its start place.
    void Activate();
    // Bound to the note's taps.
    void Click();
    void ZoomIn();
    void ZoomOut();

    static constexpr float kZoomSeconds = 0.5f;

    static void Bind(engine::ClassBinder<Note>& b);

protected:
    void OnDisable() override;

private:
    void RecordStart();
    engine::Routine TurnToFirstPage();

    engine::Vec2 _startPosition{0, 0};
    engine::Vec3 _startScale{1, 1, 1};
    int currentStage = 0;
    bool _zoomingIn = false;
};
