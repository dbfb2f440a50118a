#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}
class BalanceIndicator;
class DayLogic;
class OnIdealEffect;
class Pot;
class SoundMusic;

// The balance on the counter. Each frame it reads both pans, tilts them and the pointer towards
// the heavier side and lights the indicator; on a confirmation it judges the weighing and books
// the payment, tips, streak, mistake or loss into the day's money. One scales model is in use
// at a time; each has its own tuning and daily rent.
class Scales : public engine::Component {
public:
    OnIdealEffect* _onIdealEffect = nullptr;
    BalanceIndicator* _balanceIndicator = nullptr;
    ::DayLogic* DayLogic = nullptr;
    ::SoundMusic* SoundMusic = nullptr;
    engine::GameObject* Left = nullptr;
    engine::GameObject* Right = nullptr;
    Pot* LeftPot = nullptr;
    Pot* RightPot = nullptr;
    engine::GameObject* Arrow = nullptr;
    engine::Transform* Spawn = nullptr;
    engine::Text* WinSreakText = nullptr;
    float ArrowSpeed = 1;
    float ArrowAngleRange = 1;
    float ArrowPoint = 0;
    // The pans' weights, copied from the pots each frame (kg).
    float leftWeight = 0;
    float rightWeight = 0;
    float speed = 0.01f;
    // Largest difference of the two sides that still counts as a correct weighing (kg).
    float Accurasy = 0.1f;
    // Pan travel: Range / 10 units up or down from the rest height.
    float Range = 10;
    float Rent = 20;
    engine::Text* MoneyText = nullptr;
    // The goods item of the current order; an empty placeholder until the first one arrives.
    engine::GameObject* ThatRandom = nullptr;
    // 0 served, 1 wrong weight, 2 waited too long, 3 none yet.
    int DoneID = 3;

    engine::Event<> OnIdealConfirm;
    engine::Event<> OnWrongConfirm;
    engine::Event<> OnCustomerGotGoods;
    engine::Event<> Purchased;

    // Judges the weighing of the current order, books it and lets the customer answer and leave.
    void Confirm();
    // Books a loss of `Due` (over-weight, a bandit's takings). The caller starts the answer.
    void LooseMoneyWeight(float Due);
    // Shows the streak in four places and stores it.
    void SetWinstreak(int a);
    // True when the goods item lies on the left or the right pan.
    bool GoodsOnPan() const;

    // The streak text: thousands (and above), hundreds, tens and units, two blanks apart.
    static std::string WinstreakText(int a);
    // A float to one decimal as a decimal number: taken to 7 significant digits, then rounded
    // half to even.
    static float RoundDecimal1(float value);

    void Start() override;
    void Update() override;
    static void Bind(engine::ClassBinder<Scales>& b);

private:
    void MovePan(engine::GameObject* pan, float target, float maxStep);
    void TurnArrow(float dt);
    void ShowIndicator(float difference);
    void SetStreak(int a);
    void HideGoods();
    engine::GameObject* _placeholder = nullptr;
};
