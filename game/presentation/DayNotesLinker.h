#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// A target for story events of the scene data that schedule notes relative to today.
class DayNotesLinker : public engine::Component {
public:
    // Note `NoteID` shows on the screen that closes today ("Days" + 1).
    void SetNote(int NoteID);
    // "id n": note id shows n days after that, on "Days" + 1 + n. Anything but two integers
    // separated by one space is logged and schedules nothing.
    void SetNoteNextDay(const std::string& NoteID_AmountOfDays);

    static void Bind(engine::ClassBinder<DayNotesLinker>& b);
};
