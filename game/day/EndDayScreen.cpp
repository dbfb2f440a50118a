/*
 * Shows the settled day and, on the first visit after it, moves the game on to the next day.
 * SetEndDayScreen reads the figures from DayData, works out the total and passes it to the
 * doubling button. The after-day flag set by the settlement then chooses between CountDay and the
 * Reloaded event. The remaining methods lead to other scenes and record this one as the previous
 * scene before loading.
 */
#include "game/day/EndDayScreen.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Text.h"
#include "game/day/DayData.h"
#include "game/presentation/NotesHub.h"
#include "game/services/DoubleUpRevenueBtn.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"

namespace {
// A label that is not assigned is skipped, so a scene may leave some out.
void Show(engine::Text* label, const std::string& value) {
    if (label) label->text(value);
}
}  // namespace

void EndDayScreen::Start() {
    SetEndDayScreen();
    // Runs after SetEndDayScreen, so the notes are checked when the day has already been counted.
    if (_notesHub) _notesHub->CheckAllNotes();
}

// Read again on each physics step, so money that changes while the screen is open shows up.
void EndDayScreen::FixedUpdate() { Show(Money, Format::F1(SaveStore::GetFloat("Money"))); }

void EndDayScreen::SetEndDayScreen() {
    Show(TipsText, Format::F1(DayData::Tips()));
    Show(RentText, Format::General(DayData::Rent()));
    Show(RevenueText, Format::F1(DayData::Revenue()));
    Show(ClientsText, Format::General(DayData::AmountClients()));
    Show(MistakesText, Format::General(DayData::Mistakes()));
    // A whole percentage: 1.2f * 100 is 120.00001 as a float.
    const long percent = std::lround(DayData::WinStreakToKoef(DayData::WinStreak()) * 100.0);
    Show(StreakBonus, Format::General(static_cast<int>(percent)) + "%");
    // Rent is already negative here: revenue 100, tips 12 and rent -30 make 82.
    TotelDueFloat = DayData::Revenue() + DayData::Tips() + DayData::Rent();
    if (DoubleUpBtn) DoubleUpBtn->Revenue = TotelDueFloat;
    Show(TotalDue, Format::F1(TotelDueFloat));
    // By the shown value, so that a total shown as 0.0 is no loss.
    if (TotalDue) TotalDue->color = Format::F1(TotelDueFloat).starts_with('-') ? LossColor : GainColor;

    // CountDay clears the flag, so coming back to this screen or calling this method again cannot
    // count the same day twice.
    if (DayData::AfterDay()) CountDay();
    else Reloaded.Invoke();
}

void EndDayScreen::CountDay() {
    if (BouncingButton) BouncingButton->enabled(true);
    // Read before the day is counted, so the event carries the number of the finished day.
    const int days = SaveStore::GetInt("Days");
    if (engine::Analytics* analytics = engine::Engine::Get().engineAnalytics())
        analytics->LogEvent("Day" + std::to_string(days),
                            {{"Money", DayData::Revenue()}, {"Mistakes", DayData::Mistakes()}});
    DayData::CountSettledDay();  // the new day number and the cleared after-day flag land together
    // Both events fire after the new day number is stored, so their listeners can read it.
    DaysIncreased.Invoke();
    _daysIncreased.Invoke();
}

void EndDayScreen::OpenShop() {
    SceneTransition::_PreviousSceneName = kSceneName;
    OpenScene("UpgradesScreen");
}

// The previous scene name is set before the load, so it is in place when the next scene starts.
void EndDayScreen::OpenScene(const std::string& SceneName) {
    SceneTransition::_PreviousSceneName = kSceneName;
    engine::SceneManager::LoadScene(SceneName);
}

void EndDayScreen::OpenKitchen() {
    SceneTransition::_PreviousSceneName = kSceneName;
    engine::SceneManager::LoadScene("Kitchen");
}

void EndDayScreen::Bind(engine::ClassBinder<EndDayScreen>& b) {
    b.field("BouncingButton", &EndDayScreen::BouncingButton);
    b.field("TipsText", &EndDayScreen::TipsText);
    b.field("StreakBonus", &EndDayScreen::StreakBonus);
    b.field("RevenueText", &EndDayScreen::RevenueText);
    b.field("RentText", &EndDayScreen::RentText);
    b.field("ClientsText", &EndDayScreen::ClientsText);
    b.field("MistakesText", &EndDayScreen::MistakesText);
    b.field("TotalDue", &EndDayScreen::TotalDue);
    b.field("GainColor", &EndDayScreen::GainColor);
    b.field("LossColor", &EndDayScreen::LossColor);
    b.field("Money", &EndDayScreen::Money);
    b.field("DoubleUpBtn", &EndDayScreen::DoubleUpBtn);
    b.field("_notesHub", &EndDayScreen::_notesHub);
    b.field("_daysIncreased", &EndDayScreen::_daysIncreased);
    b.method("SetEndDayScreen", &EndDayScreen::SetEndDayScreen);
    b.method("OpenShop", &EndDayScreen::OpenShop);
    b.method("OpenKitchen", &EndDayScreen::OpenKitchen);
    b.method("OpenScene", &EndDayScreen::OpenScene);
}
ENGINE_REGISTER_COMPONENT(EndDayScreen);
