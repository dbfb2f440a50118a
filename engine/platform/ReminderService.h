#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Reminders.h"

namespace engine {

// Holds the engine's reminder board (an engine module with no frame work): FileReminders in
// the data folder, or an in-memory board when the engine has no data folder.
class ReminderService : public EngineModule {
public:
    explicit ReminderService(Engine& engine);
    ReminderBoard& board() { return *_board; }
    // Replaces the board (tests put a TestReminders in); a null board is ignored.
    void SetBoard(std::unique_ptr<ReminderBoard> board);
    // The board of the current engine; nullptr without an engine.
    static ReminderBoard* Current();

private:
    std::unique_ptr<ReminderBoard> _board;
};

}  // namespace engine
