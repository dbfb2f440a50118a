#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Color.h"
#include "game/rewards/DayGift.h"

namespace engine {
class AudioSource;
class Sprite;
class Text;
}  // namespace engine
class DailyGiftPresenter;
class DailyNotifications;
class Menu;

// The row of daily gifts in the menu. The first gift is due at once, each next one 24 hours
// after the last was collected; 48 hours or more after it the row starts again from day 0.
// A due gift opens the window and is collected 0.75 s later; while none is due, a timer shows
// the hours and minutes left and the check runs again every 30 s.
class DailyGifts : public engine::Component {
public:
    static constexpr double kUnlockDelay = 0.75;
    static constexpr double kRecheckSeconds = 30;
    static constexpr long long kNextGiftSeconds = 24 * 3600;
    static constexpr long long kRowBreakSeconds = 48 * 3600;

    std::vector<DayGift> Gifts;
    std::vector<DailyGiftPresenter*> _giftPresenters;  // entry i presents day i
    engine::Text* Timer = nullptr;
    engine::GameObject* TimerRow = nullptr;  // shown while the timer counts down
    DailyNotifications* Notifications = nullptr;
    Menu* menu = nullptr;
    engine::AudioSource* popmusic = nullptr;
    // Kept for the scene data; each presenter carries its own gotten look.
    engine::Sprite* GottenBG = nullptr;
    engine::Color GottenTextColor{1, 1, 1, 1};

    // Gives today's gift when one is due, else starts the timer.
    void TryGiveGift();
    // Collects day `Day`: with `Celebrate` the reward, the time, the sound and the reminder;
    // always the gotten look.
    void UnlockGift(int Day, bool Celebrate);
    // A reward: the shop item `PPName` becomes owned.
    void UnlockItem(std::string PPName);

    // True from the window's opening until the day's gift is collected.
    bool unlocking() const { return _unlocking; }

    // "GiftDay{i}".
    static std::string DayKey(int day);
    // "LastGiftTime" as a time; nullopt when absent or damaged.
    static std::optional<engine::LocalDateTime> LastGiftTime();

    static void Bind(engine::ClassBinder<DailyGifts>& b);

protected:
    void Awake() override;

private:
    engine::Routine UpdateTimer();
    engine::Routine UnlockNextGift(double Delay);
    int Days() const { return static_cast<int>(Gifts.size()); }

    engine::RoutineHandle _timer;
    bool _unlocking = false;
};
