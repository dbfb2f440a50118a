/*
 * Keeps a single reminder for the next gift. Awake registers the channel and picks the texts;
 * later, DailyGifts calls ResetScheduledNotifications after each collected gift. The id kept in
 * the store ties the calls together across launches: with it the reminder is moved, without it a
 * new one is scheduled.
 */
#include "game/rewards/DailyNotifications.h"
#include "game/story/dialogue/LocalisedText.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Device.h"
#include "engine/platform/ReminderService.h"
#include "game/progress/SaveStore.h"

void DailyNotifications::Awake() {
    engine::ReminderBoard* board = engine::ReminderService::Current();
    // A refused channel is only logged, and the texts are still picked below.
    if (!board || !board->AddChannel({kChannelId, "Default Channel", "Generic notifications", 4}))
        engine::LogInfo("DailyNotifications: the reminders channel was not registered");
    const bool russian = LocalisedText::IsRussian();
    NotificationHeader = russian ? RuNotificationHeader : EnNotificationHeader;
    NotificationText = russian ? RuNotificationText : EnNotificationText;
}

bool DailyNotifications::ResetScheduledNotifications() {
    engine::ReminderBoard* board = engine::ReminderService::Current();
    engine::Engine* eng = engine::Engine::Current();
    if (!board || !eng) return false;
    // The delay serves both as the first due time and as the repeat interval: 24 * 3600 + 15 * 60
    // = 87300 s, so a gift collected at 10:00 reminds at 10:15 the next day.
    const engine::Reminder reminder{kChannelId, NotificationHeader, NotificationText, "icon_0",
                                    eng->device().Now().AddSeconds(kDelaySeconds), kDelaySeconds};
    // The stored id is kept even if the move fails, so the next call tries the same id.
    if (SaveStore::HasKey("NotificationID")) return board->Reschedule(SaveStore::GetInt("NotificationID"), reminder);
    const std::optional<int> id = board->Schedule(reminder);
    if (!id) return false;
    // Stored only after success; a failed first attempt leaves no id, and the next call schedules
    // afresh.
    SaveStore::SetInt("NotificationID", *id);
    return true;
}

void DailyNotifications::Bind(engine::ClassBinder<DailyNotifications>& b) {
    b.field("RuNotificationHeader", &DailyNotifications::RuNotificationHeader)
        .field("RuNotificationText", &DailyNotifications::RuNotificationText)
        .field("EnNotificationHeader", &DailyNotifications::EnNotificationHeader)
        .field("EnNotificationText", &DailyNotifications::EnNotificationText)
        .method("ResetScheduledNotifications", &DailyNotifications::ResetScheduledNotifications)
        // Its texts are picked before the gifts can ask for the reminder.
        .order(-120);
}
ENGINE_REGISTER_COMPONENT(DailyNotifications);
