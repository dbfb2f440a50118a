/*
 * Advances the day's clock on each physics step and decides each frame whether the confirm buttons
 * can be pressed. FixedUpdate moves the remaining and the elapsed time together, then redraws the
 * time and money labels from those fields. Update combines SomeoneWaits and GoodsOnPan through
 * RefreshConfirm, which the confirmation code also calls to bring the buttons up to date at once.
 */
#include "game/day/DayLogic.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/progress/Format.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

// ---- each physics step ----

bool DayLogic::GoodsOnPan() const {
    if (!_currentScales || !ThatRandom) return false;
    return (_currentScales->LeftPot && _currentScales->LeftPot->Holds(ThatRandom)) ||
           (_currentScales->RightPot && _currentScales->RightPot->Holds(ThatRandom));
}

// The order matters: an ending day refuses even a bandit, and a bandit counts without HasClient or
// an active customer.
bool DayLogic::SomeoneWaits() const {
    if (_ending) return false;
    if (BanditCustomer) return true;
    if (!HasClient) return false;
    const Customer* c = CurrentCustomer();
    return c && c->gameObject().activeInHierarchy();
}

void DayLogic::RefreshConfirm() {
    // A bandit may be confirmed with empty pans, because giving nothing is the winning answer to
    // him.
    const bool canConfirm = SomeoneWaits() && (GoodsOnPan() || BanditCustomer);
    if (ConfirmButton) ConfirmButton->interactable(canConfirm);
    if (mentbtn) mentbtn->interactable(canConfirm);
}

void DayLogic::Update() { RefreshConfirm(); }

void DayLogic::FixedUpdate() {
    if (isTutor) {
        SunMaskTween.Pause();
    } else {
        SunMaskTween.Play();
        const float dt = engine::Time::deltaTime();
        Daytimeleft -= dt;
        // The elapsed time stops just past the day's length, while Daytimeleft keeps falling below
        // zero for Leave to test.
        if (_reversDayTime <= tmpDayTime) _reversDayTime += dt;
    }
    ShowClock();
    ShowMoney();
}

// 720 game minutes from 8:00 to 20:00 in the day's length. The hour and the minute come from the
// same rounded minute count, so the hour turns with the minute.
void DayLogic::ShowClock() {
    if (!TimeText || tmpDayTime <= 0) return;
    // With a 120-second day, 30 elapsed seconds give 180 game minutes, shown as 11:00.
    const long minutes = std::lrint(static_cast<double>(_reversDayTime) * 720.0 / tmpDayTime);
    const long hour = minutes / 60 + 8;
    const long minute = minutes % 60;
    static const char* const kQuarters[] = {":00", ":15", ":30", ":45"};
    // Between quarter hours the label keeps its last text.
    if (minute % 15 != 0) return;
    std::string shown = std::to_string(hour) + kQuarters[minute / 15];
    if (TimeText->text() != shown) TimeText->text(shown);
}

void DayLogic::ShowMoney() {
    if (!Money) return;
    const double money = static_cast<double>(StoredMoney()) + DuringDayMoney;
    if (_moneyText.empty() || money != _moneyShown) {
        _moneyText = Format::F1(money);
        _moneyShown = money;
    }
    if (Money->text() != _moneyText) Money->text(_moneyText);
}

void DayLogic::StopTime() { engine::Time::timeScale(0); }
void DayLogic::ContinueTime() { engine::Time::timeScale(1); }
