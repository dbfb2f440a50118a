/*
 * Turns story events into scheduled notes by adding days to the stored day counter and handing the
 * result to NotesHub. SetNoteNextDay gets both numbers in one string and schedules only if both
 * parse.
 */
#include "game/presentation/DayNotesLinker.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/presentation/NotesHub.h"
#include "game/progress/SaveStore.h"

namespace {

// A whole decimal integer (an optional minus sign, then digits) and nothing else.
std::optional<int> ParseInt(std::string_view s) {
    if (s.empty() || s.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character that does not fit, so "3x" yields 3 but is refused
    // because the end was not reached. A number too large for int sets ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

void DayNotesLinker::SetNote(int NoteID) { NotesHub::SetNote(NoteID, SaveStore::Add(SaveStore::GetInt("Days"), 1)); }

void DayNotesLinker::SetNoteNextDay(const std::string& NoteID_AmountOfDays) {
    const std::string_view text = NoteID_AmountOfDays;
    const auto space = text.find(' ');
    std::optional<int> id, days;
    if (space != std::string_view::npos) {
        id = ParseInt(text.substr(0, space));
        // Everything after the first space must be the number, so a second space makes the parse
        // fail.
        days = ParseInt(text.substr(space + 1));
    }
    if (!id || !days) {
        engine::LogError("DayNotesLinker.SetNoteNextDay: expected \"<note id> <days>\", got \"" + NoteID_AmountOfDays +
                         "\"; no note scheduled");
        return;
    }
    // With "Days" at 4, "12 2" puts note 12 on day 4 + 2 + 1 = 7. The sum is widened first so that
    // adding 1 to the largest int cannot overflow.
    NotesHub::SetNote(*id, SaveStore::Add(SaveStore::GetInt("Days"), static_cast<long long>(*days) + 1));
}

void DayNotesLinker::Bind(engine::ClassBinder<DayNotesLinker>& b) {
    b.method("SetNote", &DayNotesLinker::SetNote);
    b.method("SetNoteNextDay", &DayNotesLinker::SetNoteNextDay);
}
ENGINE_REGISTER_COMPONENT(DayNotesLinker);
