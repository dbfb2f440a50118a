#include "game/scales/Scales.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"

namespace {

// A float to one decimal place as a decimal number: the float taken to 7 significant digits,
// then rounded half to even on those digits.
float RoundDecimal1(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));  // d.dddddde±x
    std::string s = buf;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 7 digits
    const int exponent = std::atoi(s.c_str() + e + 1);
    const int keep = exponent + 2;  // digits up to the first decimal place
    if (keep >= static_cast<int>(digits.size())) return value;
    long long kept = 0;
    for (int i = 0; i < keep; ++i) kept = kept * 10 + (digits[i] - '0');
    if (keep >= 0) {
        const std::string rest = digits.substr(keep);
        const std::string half = "5" + std::string(rest.size() - 1, '0');
        if (rest > half || (rest == half && kept % 2 == 1)) ++kept;
    }
    // keep < 0: below 0.05, rounds to 0.
    const double result = static_cast<double>(kept) / 10.0;
    return static_cast<float>(negative ? -result : result);
}

}  // namespace

void Scales::Start() {
    _placeholder = engine::GameObject::Create("ThatRandom");
    ThatRandom = _placeholder;
    if (DayLogic) DayLogic->WinStreak = SaveStore::GetInt("WinStreak");
    engine::Time::timeScale(1);
}

bool Scales::GoodsOnPan() const {
    return (LeftPot && LeftPot->Holds(ThatRandom)) || (RightPot && RightPot->Holds(ThatRandom));
}

void Scales::HideGoods() {
    if (ThatRandom && ThatRandom != _placeholder) ThatRandom->SetActive(false);
    if (DayLogic) DayLogic->HasClient = false;
}

void Scales::Confirm() {
    if (!DayLogic) return;
    Customer* customer = DayLogic->CurrentCustomer();
    const float l = LeftPot ? LeftPot->Weight : 0;
    const float r = RightPot ? RightPot->Weight : 0;
    float m = 0;
    if (ThatRandom)
        if (auto* body = ThatRandom->GetComponent<engine::Rigidbody2D>()) m = body->mass();
    const bool goodsLeft = LeftPot && LeftPot->Holds(ThatRandom);
    const float g = goodsLeft ? l : r;
    const float o = goodsLeft ? r : l;
    const int id = DayLogic->CurrentItemID();
    const float price = id >= 0 && id < static_cast<int>(DayLogic->AvailablePrices.size()) ? DayLogic->AvailablePrices[id] : 0;
    const float d = std::fabs(l - r);
    auto setStreak = [this](int a) {
        DayLogic->WinStreak = a;
        SaveStore::SetInt("WinStreak", a);
    };

    if (customer && customer->MoodFloat < 0) {
        DoneID = 2;
        setStreak(0);
    } else if (d <= Accurasy) {
        Purchased.Invoke();
        DayLogic->Due = (m + (o - g)) * price;
        DayLogic->DuringDayMoney += DayLogic->Due;
        DayLogic->PlayMoneyAnimation();
        DayLogic->Revenue = RoundDecimal1(DayLogic->Revenue + DayLogic->Due);
        if (d < 0.00001f) {
            DayLogic->Tips += static_cast<float>(::DayLogic::RoundMoney(static_cast<double>(DayLogic->Due) * DayLogic->TipsCoef));
            setStreak(DayLogic->WinStreak + 1);
            OnIdealConfirm.Invoke();
            DayLogic->UpdateTips();
        } else {
            setStreak(0);
        }
        DoneID = 0;
        if (customer) customer->SetFaceID(0);
        DayLogic->PurchaseTextAnimation("+" + Format::F1(DayLogic->Due), true);
        OnCustomerGotGoods.Invoke();
    } else if (g < o) {
        DoneID = 1;
        setStreak(0);
        if (customer) customer->SetFaceID(2);
        OnWrongConfirm.Invoke();
        DayLogic->Mistakes += 1;
    } else {
        Purchased.Invoke();
        DayLogic->Due = (g - o) * price;
        LooseMoneyWeight(DayLogic->Due);
        OnCustomerGotGoods.Invoke();
        setStreak(0);
        DayLogic->Mistakes += 1;
    }
    HideGoods();
    DayLogic->StartCustomerSequence();
}

void Scales::LooseMoneyWeight(float Due) {
    if (!DayLogic) return;
    DayLogic->DuringDayMoney -= Due;
    DayLogic->Revenue = RoundDecimal1(DayLogic->Revenue - Due);
    DoneID = 0;
    if (Customer* customer = DayLogic->CurrentCustomer()) customer->SetFaceID(0);
    DayLogic->PurchaseTextAnimation("-" + Format::F1(Due), false);
    HideGoods();
}

void Scales::Bind(engine::ClassBinder<Scales>& b) {
    b.field("DayLogic", &Scales::DayLogic);
    b.field("LeftPot", &Scales::LeftPot);
    b.field("RightPot", &Scales::RightPot);
    b.field("Spawn", &Scales::Spawn);
    b.field("Accurasy", &Scales::Accurasy);
    b.field("Rent", &Scales::Rent);
    b.field("DoneID", &Scales::DoneID);
    b.method("Confirm", &Scales::Confirm);
    b.method("LooseMoneyWeight", &Scales::LooseMoneyWeight);
}
ENGINE_REGISTER_COMPONENT(Scales);
