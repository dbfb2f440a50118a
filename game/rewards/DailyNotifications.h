#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The one reminder to come back for the next daily gift. Registers the reminders' channel when
// the menu starts; every collected gift moves the same reminder (its id is the store int
// "NotificationID") to 24 h 15 min later, repeating at that interval.
class DailyNotifications : public engine::Component {
public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr long long kDelaySeconds = 24 * 3600 + 15 * 60;

    std::string RuNotificationHeader;
    std::string RuNotificationText;
    std::string EnNotificationHeader;
    std::string EnNotificationText;
    // The pair of the language in force when the menu started.
    std::string NotificationHeader;
    std::string NotificationText;

    // Schedules the reminder, or moves the one already scheduled. False when the reminders
    // service refused or failed (nothing is stored then).
    bool ResetScheduledNotifications();

    static void Bind(engine::ClassBinder<DailyNotifications>& b);

protected:
    void Awake() override;
};
