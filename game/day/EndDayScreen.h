#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class NotesHub;
class DoubleUpRevenueBtn;

// The screen after a shop day: shows the record of the settled day, counts the day once by
// advancing "Days" on its first showing, shows the day's note and leads on to the upgrades shop,
// the kitchen or the next day.
class EndDayScreen : public engine::Component {
public:
    engine::Animator* BouncingButton = nullptr;
    engine::Text* TipsText = nullptr;
    engine::Text* StreakBonus = nullptr;
    engine::Text* RevenueText = nullptr;
    engine::Text* RentText = nullptr;
    engine::Text* ClientsText = nullptr;
    engine::Text* MistakesText = nullptr;
    engine::Text* TotalDue = nullptr;
    engine::Text* Money = nullptr;
    float TotelDueFloat = 0;
    DoubleUpRevenueBtn* DoubleUpBtn = nullptr;
    // The day's total is drawn in the first colour when it is a gain (or nothing), in the second
    // when it is a loss.
    engine::Color GainColor{0.18f, 0.49f, 0.2f, 1};
    engine::Color LossColor{0.78f, 0.16f, 0.16f, 1};
    NotesHub* _notesHub = nullptr;
    engine::BoundEvent _daysIncreased;

    engine::Event<> DaysIncreased;
    engine::Event<> Reloaded;

    // Fills the record's lines; on the first showing after a day also counts the day.
    void SetEndDayScreen();
    void OpenShop();
    void OpenKitchen();
    void OpenScene(const std::string& SceneName);

    static constexpr const char* kSceneName = "EndDayScreen";

    static void Bind(engine::ClassBinder<EndDayScreen>& b);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void CountDay();
};
