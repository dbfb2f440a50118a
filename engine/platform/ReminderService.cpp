/*
 * Registers the module that owns the reminder board, choosing file or memory once, at
 * construction.
 */
#include "engine/platform/ReminderService.h"

namespace engine {
namespace {
const bool kRegistered = (Engine::RegisterModuleFactory(6, [](Engine& e) { return std::make_unique<ReminderService>(e); }), true);
}  // namespace

ReminderService::ReminderService(Engine& engine) {
    const auto& dir = engine.options().dataDir;
    if (dir.empty()) _board = std::make_unique<ReminderBoard>();
    else _board = std::make_unique<FileReminders>(dir / FileReminders::kFileName);
}

void ReminderService::SetBoard(std::unique_ptr<ReminderBoard> board) {
    // The old board is destroyed here, so a pointer from Current() must not be kept across this
    // call.
    if (board) _board = std::move(board);
}

ReminderBoard* ReminderService::Current() {
    Engine* e = Engine::Current();
    ReminderService* s = e ? e->GetModule<ReminderService>() : nullptr;
    return s ? &s->board() : nullptr;
}

}  // namespace engine
