/*
 * Closes the day and moves its money into the store. The public end calls meet in EndDayNow, which
 * locks the day, starts the fade and leaves the settlement to a delayed routine that saves the
 * record and then loads the next scene. Until then earnings collect in DuringDayMoney, and the
 * label shows them added to the stored money. The file also switches the scales in use and drives
 * the tips jar and the purchase animations.
 */
#include "game/day/DayLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/Format.h"
#include "game/day/Customer.h"
#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"
#include "game/scales/IngameNotification.h"
#include "game/scales/Scales.h"

// ---- the end of the day ----

void DayLogic::EndDay() { EndDayNow(2, "EndDayScreen"); }
void DayLogic::EndDayWait(float Wait) { EndDayNow(Wait, "EndDayScreen"); }
// Unlike the overload above, this one adds 2 seconds to the given delay.
void DayLogic::EndDayWait(const std::string& sceneName, float delay) { EndDayNow(delay + 2, sceneName); }

// The day ends once: a second call while the screen fades would settle the money twice.
void DayLogic::EndDayNow(float delay, const std::string& sceneName) {
    if (_ending) return;
    _ending = true;
    const auto& list = Customers();
    if (CurrentCustomerID >= 0 && CurrentCustomerID < static_cast<int>(list.size()) && list[CurrentCustomerID])
        list[CurrentCustomerID]->gameObject().SetActive(false);
    if (ConfirmButton) ConfirmButton->interactable(false);
    if (Black) Black->SetTrigger(BlackIn);
    StartRoutine(EndDayAfter(delay, sceneName));
}

// sceneName is taken by value because the routine outlives its caller; a reference could dangle
// after the wait.
engine::Routine DayLogic::EndDayAfter(float delay, std::string sceneName) {
    co_await engine::WaitSeconds{delay};
    {
        SaveStore::Batch settlement;  // the day's record, the money and the after-day flag land together
        SaveDayData();
        DayData::AfterDay(true);
    }
    // Loaded after the batch has closed, so the end screen reads the settled values.
    engine::SceneManager::LoadScene(sceneName);
}

// True sets the Black_OUT trigger, false Black_IN. The opposite trigger is reset first so that one
// still pending cannot fire afterwards.
void DayLogic::BlackScreen(bool a) {
    if (!Black) return;
    Black->ResetTrigger(a ? BlackIn : BlackOut);
    Black->SetTrigger(a ? BlackOut : BlackIn);
}

// Passing null hides the old scales and leaves none in use, which makes GoodsOnPan false and the
// day's rent 0.
void DayLogic::ChangeCurrentScales(::Scales* currentScales) {
    if (_currentScales) _currentScales->gameObject().SetActive(false);
    _currentScales = currentScales;
    if (_currentScales) _currentScales->gameObject().SetActive(true);
}

// ---- money ----


void DayLogic::AddMoney(float a) {
    DuringDayMoney += static_cast<float>(Format::RoundMoney(a));
    ShowMoney();
}

// Goes straight into the stored money and bypasses the day's total; adding 0 only refreshes the
// label.
void DayLogic::AddPPMoney(float a) {
    StoredMoney(StoredMoney() + a);
    AddMoney(0);
}

void DayLogic::SaveMoney() {
    StoredMoney(static_cast<float>(Format::RoundMoney(static_cast<double>(StoredMoney()) + static_cast<double>(DuringDayMoney))));
    // Must be zeroed, since the label adds both amounts and would count the day's money twice.
    DuringDayMoney = 0;
}

void DayLogic::SaveDayData() {
    // The bonus is written back into Tips, so a second run would apply it again; the _ending lock
    // in EndDayNow keeps its callers to one settlement.
    Tips = Tips * DayData::WinStreakToKoef(WinStreak);
    DayData::Tips(Tips);
    const float rent = _currentScales ? _currentScales->Rent : 0;
    // Rent is recorded as a negative number, so the end screen can simply add it.
    DayData::Rent(-rent);
    DayData::Revenue(Revenue);
    DayData::AmountClients(AmountClients);
    DayData::Mistakes(Mistakes);
    DayData::WinStreak(WinStreak);
    // With 100 earned, 12 in tips after the bonus and a rent of 30, 82 is added to the stored
    // money. This must come before SaveMoney, which clears the total.
    DuringDayMoney = DuringDayMoney + Tips - rent;
    SaveMoney();
    SaveStore::AddInt("TotalMistakes", Mistakes);
    SaveStore::AddInt("TotalClients", AmountClients);
    SaveStore::SetInt("WinStreak", WinStreak);
    ReportLevelFinish();
}

void DayLogic::ReportLevelFinish() {
    engine::Analytics* analytics = engine::Engine::Get().analytics();
    if (!analytics) return;
    // Still the number of the day just played, because the end screen raises it later.
    const int days = SaveStore::GetInt("Days");
    analytics->LogEvent("level_finish", {{"level", days},
                                         {"level_name", std::string("День ") + std::to_string(days)},
                                         {"level_count", SaveStore::Add(days, SaveStore::GetInt("AmountOfTries"))},
                                         {"level_diff", std::string("normal")},
                                         {"level_loop", 1},
                                         {"level_random", 0},
                                         {"result", std::string("win")},
                                         {"time", 120},
                                         {"progress", 100}});
    analytics->Flush();
}

void DayLogic::UpdateTips() {
    if (_tipsJarsAnimator) _tipsJarsAnimator->SetTrigger("Play");
    if (step <= 0 || TipsSprites.empty() || !Bank) return;
    // With step 2, tips of 7 give sprite 3, and from 10 on the jar stays at sprite 5, or at the
    // last one if the list is shorter.
    int k = std::min(5, static_cast<int>(Tips) / step);
    k = std::clamp(k, 0, static_cast<int>(TipsSprites.size()) - 1);
    if (auto* image = Bank->GetComponent<engine::Image>()) image->sprite = TipsSprites[k];
    else if (auto* r = Bank->GetComponent<engine::SpriteRenderer>()) r->sprite = TipsSprites[k];
}

void DayLogic::PlayMoneyAnimation() {
    if (_animator) _animator->SetTrigger("Add");
}

void DayLogic::PurchaseTextAnimation(const std::string& text, bool good) {
    IngameNotifiactions::ShowPurchaseText(Purchase, PurchaseText1, PurchaseText2, good ? GoodKachin : BadKachin, text);
}
