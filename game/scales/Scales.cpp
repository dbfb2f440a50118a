/*
 * Turns the weights of the two pots into movement every frame and into money when the player
 * confirms. Update copies the weights, then drives the pans, the pointer and the indicator from
 * them. Confirm reads the pots afresh, picks one of four outcomes, books it in DayLogic, hides the
 * goods and starts the customer's answer. The streak lives both in DayLogic and in the save store,
 * so SetStreak and SetWinstreak are called together to change it.
 */
#include "game/scales/Scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/BalanceIndicator.h"
#include "game/scales/OnIdealEffect.h"
#include "game/scales/Pot.h"
#include "game/scales/SoundMusic.h"
#include "game/services/EventSender.h"

namespace {

// Differences below this count as exact, which leaves room for float error in the summed masses.
constexpr float kIdeal = 0.00001f;

// The shortest signed turn from one angle to another, degrees.
float DeltaAngle(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace

// ---- statics ----

std::string Scales::WinstreakText(int a) {
    // 1234 gives "1  2  3  4"; 12345 gives "12  3  4  5", since the first group is not cut to one
    // digit.
    return std::to_string(a / 1000) + "  " + std::to_string(a / 100 % 10) + "  " + std::to_string(a / 10 % 10) + "  " +
           std::to_string(a % 10);
}

// Works on the printed digits, not the binary value. 12.25 prints as 1.225000e+01: digits 1225000,
// exponent 1, so three digits are kept, 122, and the rest is 5000. That is an exact tie and 122 is
// even, so the result is 12.2; 12.35 keeps 123, which is odd, and becomes 12.4.
float Scales::RoundDecimal1(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));  // d.dddddde±x: 7 digits
    std::string s = buf;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    if (e == std::string::npos) return value;  // inf, nan
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exponent = std::atoi(s.c_str() + e + 1);
    const int keep = exponent + 2;  // digits up to the first decimal place
    // From 100000 up, all seven digits lie at or before the first decimal place, so there is
    // nothing to round.
    if (keep >= static_cast<int>(digits.size())) return value;
    long long kept = 0;
    if (keep >= 0) {
        for (int i = 0; i < keep; ++i) kept = kept * 10 + (digits[i] - '0');
        const std::string rest = digits.substr(keep);
        const std::string half = "5" + std::string(rest.size() - 1, '0');
        // Both strings have the same length, so comparing them as text orders them as numbers.
        if (rest > half || (rest == half && kept % 2 == 1)) ++kept;
    }
    // keep < 0: below 0.01, which rounds to 0.
    const double result = static_cast<double>(kept) / 10.0;
    return static_cast<float>(negative ? -result : result);
}

// ---- start and each frame ----

void Scales::Start() {
    // Stands in as the goods item until an order sets a real one; HideGoods compares against it so
    // as never to deactivate it.
    _placeholder = engine::GameObject::Create("ThatRandom");
    ThatRandom = _placeholder;
    if (MoneyText) MoneyText->text(Format::F1(SaveStore::GetFloat("Money")));
    // DayLogic takes the stored streak first, because the next line shows and stores the count it
    // holds.
    if (DayLogic) DayLogic->WinStreak = SaveStore::GetInt("WinStreak");
    SetWinstreak(DayLogic ? DayLogic->WinStreak : SaveStore::GetInt("WinStreak"));
    // Drag picks nothing up at time scale 0, so the scene has to begin with time running.
    engine::Time::timeScale(1);
}

void Scales::Update() {
    const float l = LeftPot ? LeftPot->Weight : 0;
    const float r = RightPot ? RightPot->Weight : 0;
    // Published for other readers such as ElectricScales.
    leftWeight = l;
    rightWeight = r;

    float leftTarget = 0, rightTarget = 0;
    // Empty pans would divide by zero. Pot clears its tiny float remainders for the same reason: a
    // remainder on one side alone would give a full tilt.
    if (l + r != 0) {
        // The tilt depends on the ratio, not on the absolute weight. With 3 on the left, 1 on the
        // right and Range 10, the left pan goes to -0.5, the right to 0.5, and ArrowPoint is half
        // of ArrowAngleRange.
        leftTarget = Range / 10 * (r - l) / (r + l);
        rightTarget = Range / 10 * (l - r) / (l + r);
        ArrowPoint = ArrowAngleRange * (l - r) / (l + r);
    } else {
        ArrowPoint = 0;
    }
    const float dt = engine::Time::deltaTime();
    MovePan(Left, leftTarget, speed * dt);
    MovePan(Right, rightTarget, speed * dt);
    TurnArrow(dt);
    ShowIndicator(std::fabs(l - r));
}

void Scales::MovePan(engine::GameObject* pan, float target, float maxStep) {
    if (!pan) return;
    engine::Vec3 p = pan->transform().localPosition();
    const float d = target - p.y;
    // Moves at a constant rate and lands exactly on the target when less than one step is left, so
    // the pan does not jitter around it.
    p.y = std::fabs(d) <= maxStep ? target : p.y + (d > 0 ? maxStep : -maxStep);
    pan->transform().localPosition(p);
}

// The pointer turns towards 2·atan(ArrowPoint / 3) about the axis facing the player, the short
// way, by the fraction dt × ArrowSpeed of what is left (a rotation about one axis interpolates
// linearly in its angle).
void Scales::TurnArrow(float dt) {
    if (!Arrow) return;
    // Dividing by kDeg2Rad turns radians into degrees: an ArrowPoint of 3 gives 90 degrees, and 1
    // gives about 36.9.
    const float target = 2.0f * std::atan(ArrowPoint / 3.0f) / engine::kDeg2Rad;
    const float current = Arrow->transform().localRotation();
    const float t = engine::Clamp01(dt * ArrowSpeed);
    Arrow->transform().localRotation(current + DeltaAngle(current, target) * t);
}

void Scales::ShowIndicator(float difference) {
    if (!_balanceIndicator) return;
    // Tested first, because an exact balance also lies within Accurasy. Confirm uses the same two
    // limits, so the indicator agrees with the verdict.
    if (difference < kIdeal) _balanceIndicator->OnIdeal();
    else if (difference <= Accurasy) _balanceIndicator->OnClose();
    else _balanceIndicator->Clear();
}

// ---- confirmation ----

bool Scales::GoodsOnPan() const {
    return (LeftPot && LeftPot->Holds(ThatRandom)) || (RightPot && RightPot->Holds(ThatRandom));
}

// Changes only the count in DayLogic; SetWinstreak shows and stores a count but leaves DayLogic
// alone.
void Scales::SetStreak(int a) {
    if (DayLogic) DayLogic->WinStreak = a;
}

void Scales::HideGoods() {
    if (ThatRandom && ThatRandom != _placeholder) ThatRandom->SetActive(false);
    if (DayLogic) DayLogic->HasClient = false;
}

// Does nothing unless a customer waits and is not a bandit. The outcomes are tested in order: out
// of patience, within Accurasy, too little goods, too much goods. Each of them ends by hiding the
// goods and starting the customer's answer.
void Scales::Confirm() {
    if (!DayLogic || !DayLogic->SomeoneWaits() || DayLogic->BanditCustomer) return;
    Customer* customer = DayLogic->CurrentCustomer();
    const float l = LeftPot ? LeftPot->Weight : 0;
    const float r = RightPot ? RightPot->Weight : 0;
    float m = 0;
    if (ThatRandom)
        if (auto* body = ThatRandom->GetComponent<engine::Rigidbody2D>()) m = body->mass();
    const bool goodsLeft = LeftPot && LeftPot->Holds(ThatRandom);
    // g is the side with the goods and o the other one; goods that lie on neither pan are treated
    // as if on the right.
    const float g = goodsLeft ? l : r;
    const float o = goodsLeft ? r : l;
    // With the goods alone on their pan g equals m and this is just o, the counter-weights. A
    // weight w lying beside the goods makes g = m + w, so the amount sold drops to o - w.
    const float sold = m + (o - g);
    const int id = DayLogic->CurrentItemID();
    // An item without a price entry is sold for 0 instead of reading past the list.
    const bool priced = id >= 0 && id < static_cast<int>(DayLogic->AvailablePrices.size());
    const float price = priced ? DayLogic->AvailablePrices[id] : 0;
    const float d = std::fabs(l - r);

    if (customer && customer->MoodFloat < 0) {
        // Waited too long: no money, no mistake.
        DoneID = 2;
        SetStreak(0);
        EventSender::SendWeighingEvent(WeightResult::lose);
        SetWinstreak(0);
    } else if (d <= Accurasy) {
        // Correct weight: paid for what the counter-weights show.
        Purchased.Invoke();
        DayLogic->Due = sold * price;
        DayLogic->DuringDayMoney += DayLogic->Due;
        DayLogic->PlayMoneyAnimation();
        DayLogic->Revenue = RoundDecimal1(DayLogic->Revenue + DayLogic->Due);
        if (d < kIdeal) {
            DayLogic->Tips += static_cast<float>(Format::RoundMoney(static_cast<double>(DayLogic->Due * DayLogic->TipsCoef)));
            // The count in DayLogic must change first, since the next line reads it back to show
            // and store it.
            SetStreak(SaveStore::Add(DayLogic->WinStreak, 1));
            SetWinstreak(DayLogic->WinStreak);
            if (_onIdealEffect) _onIdealEffect->Play();
            OnIdealConfirm.Invoke();
            DayLogic->UpdateTips();
        } else {
            SetStreak(0);
            SetWinstreak(0);
        }
        DoneID = 0;
        if (customer) customer->SetFaceID(0);
        DayLogic->PurchaseTextAnimation("+" + Format::F1(DayLogic->Due), true);
        EventSender::SendWeighingEvent(WeightResult::win);
        if (SoundMusic) SoundMusic->PlayMusic(SoundMusic->MoneySuccess);
        // Runs after the money, the streak and DoneID are settled, so listeners see the finished
        // result.
        OnCustomerGotGoods.Invoke();
    } else if (g < o) {
        // Short weight: a mistake, no money.
        DoneID = 1;
        SetStreak(0);
        SetWinstreak(0);
        if (customer) customer->SetFaceID(2);
        OnWrongConfirm.Invoke();
        EventSender::SendWeighingEvent(WeightResult::lose);
        DayLogic->Mistakes += 1;
    } else {
        // Over-weight: the customer takes the extra goods, the shop loses their value.
        Purchased.Invoke();
        // Goods side 1.3, other side 1.0 and a price of 10 make a loss of 3.
        DayLogic->Due = (g - o) * price;
        // This shows and stores the streak still held in DayLogic, so the resets to 0 follow it.
        LooseMoneyWeight(DayLogic->Due);
        OnCustomerGotGoods.Invoke();
        SetStreak(0);
        SetWinstreak(0);
        EventSender::SendWeighingEvent(WeightResult::lose);
        DayLogic->Mistakes += 1;
    }
    // After over-weight this repeats what LooseMoneyWeight did, which changes nothing.
    HideGoods();
    DayLogic->StartCustomerSequence();
}

// Due is the size of the loss, a positive amount that is subtracted. The streak is left as it was,
// DoneID becomes 0 and the customer gets face 0, as after a correct sale; a caller that wants the
// streak broken resets it afterwards.
void Scales::LooseMoneyWeight(float Due) {
    if (!DayLogic) return;
    DayLogic->DuringDayMoney -= Due;
    DayLogic->Revenue = RoundDecimal1(DayLogic->Revenue - Due);
    DoneID = 0;
    SetWinstreak(DayLogic->WinStreak);
    if (Customer* customer = DayLogic->CurrentCustomer()) customer->SetFaceID(0);
    DayLogic->PurchaseTextAnimation("-" + Format::F1(Due), false);
    if (SoundMusic) SoundMusic->PlayMusic(SoundMusic->MoneyFail);
    HideGoods();
}

void Scales::SetWinstreak(int a) {
    if (WinSreakText) WinSreakText->text(WinstreakText(a));
    // Stored even when there is no label to show it on.
    SaveStore::SetInt("WinStreak", a);
}

// ---- scene data ----

void Scales::Bind(engine::ClassBinder<Scales>& b) {
    b.field("_onIdealEffect", &Scales::_onIdealEffect);
    b.field("_balanceIndicator", &Scales::_balanceIndicator);
    b.field("DayLogic", &Scales::DayLogic);
    b.field("SoundMusic", &Scales::SoundMusic);
    b.field("Left", &Scales::Left);
    b.field("Right", &Scales::Right);
    b.field("LeftPot", &Scales::LeftPot);
    b.field("RightPot", &Scales::RightPot);
    b.field("Arrow", &Scales::Arrow);
    b.field("Spawn", &Scales::Spawn);
    b.field("WinSreakText", &Scales::WinSreakText);
    b.field("ArrowSpeed", &Scales::ArrowSpeed);
    b.field("ArrowAngleRange", &Scales::ArrowAngleRange);
    // Update overwrites this every frame, so a value from scene data does not last.
    b.field("ArrowPoint", &Scales::ArrowPoint);
    b.field("speed", &Scales::speed);
    b.field("Accurasy", &Scales::Accurasy);
    b.field("Range", &Scales::Range);
    b.field("Rent", &Scales::Rent);
    b.field("MoneyText", &Scales::MoneyText);
    b.field("DoneID", &Scales::DoneID);
    b.method("Confirm", &Scales::Confirm);
    b.method("LooseMoneyWeight", &Scales::LooseMoneyWeight);
    b.method("SetWinstreak", &Scales::SetWinstreak);
    // The methods above put up with these being unset: a missing pot weighs 0 and Confirm returns
    // at once without DayLogic. The report makes such gaps visible.
    b.validate([](const Scales& s, engine::ValidationReport& r) {
        if (!s.DayLogic) r.Add("DayLogic", "is not set");
        if (!s.LeftPot || !s.RightPot) r.Add("LeftPot/RightPot", "both pans need a pot");
        if (!s.Spawn) r.Add("Spawn", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(Scales);
