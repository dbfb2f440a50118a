/*
 * Runs the daily gift row from two kinds of record in the store: the last gift's time and one int
 * per gotten day. TryGiveGift is the centre: it waits, clears a row left too long, or opens the
 * window and starts UnlockNextGift, which collects the first day not yet gotten. While waiting,
 * UpdateTimer shows the time left and calls TryGiveGift again, so the two form a loop. Awake must
 * mark the stored days before the first TryGiveGift, and _unlocking keeps a second collection from
 * starting during the delay.
 */
#include "game/rewards/DailyGifts.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Menu.h"
#include "game/progress/SaveStore.h"
#include "game/rewards/DailyGiftPresenter.h"
#include "game/rewards/DailyNotifications.h"

namespace {

engine::LocalDateTime Now() { return engine::Engine::Get().device().Now(); }

// The text format must stay the one that ParseGeneral reads in LastGiftTime, or each stored time
// would count as damaged.
void StoreLastGiftTime(const engine::LocalDateTime& t) { SaveStore::SetString("LastGiftTime", engine::FormatGeneral(t)); }

}  // namespace

std::string DailyGifts::DayKey(int day) { return "GiftDay" + std::to_string(day); }

std::optional<engine::LocalDateTime> DailyGifts::LastGiftTime() {
    if (!SaveStore::HasKey("LastGiftTime")) return std::nullopt;
    return engine::ParseGeneral(SaveStore::GetString("LastGiftTime"));
}

// Restores only the look of the days already gotten: with Celebrate false, UnlockGift gives no
// reward and leaves the stored time and the reminder alone.
void DailyGifts::Awake() {
    for (int i = 0; i < Days(); ++i)
        if (SaveStore::GetInt(DayKey(i)) == 1) UnlockGift(i, false);
}

void DailyGifts::TryGiveGift() {
    // The stored time changes only when the gift is collected, so a second call during the 0.75 s
    // delay would find the gift still due and start a routine that collects the following day as
    // well.
    if (_unlocking) return;
    const engine::LocalDateTime now = Now();
    // The key is tested apart from LastGiftTime because nullopt covers both cases: an absent time
    // means a first gift due at once, a damaged one means a new wait.
    if (SaveStore::HasKey("LastGiftTime")) {
        const std::optional<engine::LocalDateTime> last = LastGiftTime();
        // A time that cannot be read, or one still to come (the clock was set back): no one can
        // tell whether today's gift was given, so the wait starts again from now and the row
        // keeps its days.
        if (!last || *last > now) {
            // Logged before the store is overwritten, since the message quotes the old text.
            engine::LogWarning("DailyGifts: the last gift's time '" + SaveStore::GetString("LastGiftTime") +
                               (last ? "' is still to come" : "' cannot be read") + "; the next gift is due in 24 hours");
            StoreLastGiftTime(now);
            // Stopping the old timer first keeps a single loop running. When the call comes from
            // UpdateTimer, the routine stopped is the caller itself, which has nothing left to do
            // after TryGiveGift; work added there might not run.
            StopRoutine(_timer);
            _timer = StartRoutine(UpdateTimer());
            return;
        }
        const long long seconds = engine::SecondsBetween(*last, now);
        // The limits are inclusive: 86399 s after the last gift still waits, 86400 s gives the
        // next day, and 172800 s clears the row. After clearing, control goes on to the window
        // below, so day 0 is given in this same call.
        if (seconds >= kRowBreakSeconds) {
            SaveStore::Batch reset;
            for (int i = 0; i < Days(); ++i)
                if (SaveStore::HasKey(DayKey(i))) SaveStore::DeleteKey(DayKey(i));
            // Without a stored time the state equals a first launch, so if the game stops before
            // day 0 is collected, the gift is still due at the next start.
            SaveStore::DeleteKey("LastGiftTime");
            // The days marked gotten when the menu started are to come again.
            for (DailyGiftPresenter* p : _giftPresenters)
                if (p) p->Relock();
        } else if (seconds < kNextGiftSeconds) {
            StopRoutine(_timer);
            _timer = StartRoutine(UpdateTimer());
            return;
        }
    }
    if (TimerRow) TimerRow->SetActive(false);
    if (menu && menu->DailyGiftsWindow) menu->OpenWindow(menu->DailyGiftsWindow);
    _unlocking = true;
    StartRoutine(UnlockNextGift(kUnlockDelay));
}

engine::Routine DailyGifts::UpdateTimer() {
    if (const std::optional<engine::LocalDateTime> last = LastGiftTime()) {
        // With 12300 s left this shows 12300 / 3600 = 3 and 12300 % 3600 / 60 = 25, so "3:25";
        // spare seconds are dropped.
        long long left = engine::SecondsBetween(Now(), last->AddSeconds(kNextGiftSeconds));
        // The 24 hours can run out between the check in TryGiveGift and this reading of the clock;
        // the text then stays at zero instead of going negative.
        if (left < 0) left = 0;
        if (Timer) Timer->text(std::to_string(left / 3600) + ":" + std::to_string(left % 3600 / 60));
        if (TimerRow) TimerRow->SetActive(true);
    }
    co_await engine::WaitRealSeconds{static_cast<float>(kRecheckSeconds)};
    // Either starts a new UpdateTimer for the next 30 s or, once the gift is due, hides the row
    // and opens the window.
    TryGiveGift();
}

engine::Routine DailyGifts::UnlockNextGift(double Delay) {
    co_await engine::WaitSeconds{static_cast<float>(Delay)};
    // Cleared before the search, so the flag is released even when no day is left to collect.
    _unlocking = false;
    // Takes the lowest day whose int is 0, which relies on absent and deleted keys reading as 0.
    // With every day gotten, nothing is stored: the last time keeps ageing until TryGiveGift finds
    // it 48 hours old and clears the row.
    for (int d = 0; d < Days(); ++d) {
        if (SaveStore::GetInt(DayKey(d)) == 0) {
            UnlockGift(d, true);
            co_return;
        }
    }
}

void DailyGifts::UnlockGift(int Day, bool Celebrate) {
    // An index without a presenter gives null; the day is then still recorded when celebrated, so
    // the row can move on.
    DailyGiftPresenter* presenter =
        Day >= 0 && Day < static_cast<int>(_giftPresenters.size()) ? _giftPresenters[Day] : nullptr;
    if (Celebrate) {
        {
            // The reward and the row's record reach the save together: a stop in between
            // neither loses the gift nor gives it twice.
            SaveStore::Batch gift;
            if (presenter) presenter->UnlockLikeCurrent();
            StoreLastGiftTime(Now());
            SaveStore::SetInt(DayKey(Day), 1);
        }
        if (popmusic && popmusic->clip && SaveStore::GetInt("Sounds") == 1) popmusic->PlayOneShot(popmusic->clip);
        // Runs after the batch has closed, so a refused reminder is only logged and the gift stays
        // collected.
        if (!Notifications || !Notifications->ResetScheduledNotifications())
            engine::LogError("DailyGifts: the reminder for the next gift was not scheduled");
    }
    // For a celebrated day this repeats the call made in UnlockLikeCurrent, which changes nothing
    // more; for a day restored by Awake it is the only step.
    if (presenter) presenter->Unlock();
}

// Bound by name so that a gift's event can call it with the item's key. The value 1 is what
// AlternateGiftPresenter::Awake takes as owned. Called from a gift's event, the write falls inside
// the batch in UnlockGift.
void DailyGifts::UnlockItem(std::string PPName) {
    SaveStore::SetInt(PPName, 1);
    // The item is stored first; a missing engine or analytics service costs only the event.
    engine::Engine* e = engine::Engine::Current();
    if (engine::Analytics* analytics = e ? e->analytics() : nullptr)
        analytics->LogEvent("skin_unlock", {{"skin_name", PPName}, {"unlock_type", std::string("daily_gifts")}});
}

void DayGift::Bind(engine::ClassBinder<DayGift>& b) {
    b.field("Stars", &DayGift::Stars)
        .field("BackGround", &DayGift::BackGround)
        .field("Text", &DayGift::Text)
        .field("Mask", &DayGift::Mask)
        .field("UnlockAction", &DayGift::UnlockAction);
}
ENGINE_REGISTER_TYPE(DayGift);

void DailyGifts::Bind(engine::ClassBinder<DailyGifts>& b) {
    b.field("Gifts", &DailyGifts::Gifts)
        .field("_giftPresenters", &DailyGifts::_giftPresenters)
        .field("Timer", &DailyGifts::Timer)
        .field("TimerRow", &DailyGifts::TimerRow)
        .field("Notifications", &DailyGifts::Notifications)
        .field("menu", &DailyGifts::menu)
        .field("popmusic", &DailyGifts::popmusic)
        .field("GottenBG", &DailyGifts::GottenBG)
        .field("GottenTextColor", &DailyGifts::GottenTextColor)
        .method("TryGiveGift", &DailyGifts::TryGiveGift)
        .method("UnlockItem", &DailyGifts::UnlockItem)
        // The gotten days are marked before the menu asks for today's gift.
        .order(-110);
    // Days() counts Gifts, while looks and rewards come from _giftPresenters, so the two lists
    // must have equal length and no gaps.
    b.validate([](const DailyGifts& g, engine::ValidationReport& r) {
        if (g._giftPresenters.size() != g.Gifts.size()) r.Add("_giftPresenters", "needs one presenter per gift day");
        for (std::size_t i = 0; i < g._giftPresenters.size(); ++i)
            if (!g._giftPresenters[i]) r.Add("_giftPresenters", "day " + std::to_string(i) + " has no presenter");
    });
}
ENGINE_REGISTER_COMPONENT(DailyGifts);
