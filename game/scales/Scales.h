#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

class DayLogic;
class Pot;

// The balance on the counter, as far as the day loop uses it: the two pans, the spawn point of
// the goods, the rent of this model, the judgement of a confirmed weighing (the result code, the
// payment or loss, the events) and the start of the customer's answer. The tilting pans, the
// indicator, the streak display, the effects and sounds come with the scales themselves.
class Scales : public engine::Component {
public:
    ::DayLogic* DayLogic = nullptr;
    Pot* LeftPot = nullptr;
    Pot* RightPot = nullptr;
    engine::Transform* Spawn = nullptr;
    float Accurasy = 0.1f;
    float Rent = 20;
    engine::GameObject* ThatRandom = nullptr;
    // 0 served, 1 wrong weight, 2 waited too long, 3 none yet.
    int DoneID = 3;

    engine::Event<> OnIdealConfirm;
    engine::Event<> OnWrongConfirm;
    engine::Event<> OnCustomerGotGoods;
    engine::Event<> Purchased;

    // Judges the weighing of the current order, books it and lets the customer answer and leave.
    void Confirm();
    // Books a loss of `Due` (over-weight, a bandit's takings).
    void LooseMoneyWeight(float Due);
    // True when the goods item lies on the left or the right pan.
    bool GoodsOnPan() const;

    void Start() override;
    static void Bind(engine::ClassBinder<Scales>& b);

private:
    void HideGoods();
    engine::GameObject* _placeholder = nullptr;
};
