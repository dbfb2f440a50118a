/*
 * Checks what the scales show, not what they pay: pans, pointer, lamp, read-out, eyes, flag and
 * streak plate. Saved settings go into SaveStore before LoadShop, because they decide which model
 * is used and whether the lamp is on. The tests then drag weights, step simulated time and read
 * sprites, angles and texts, often through paths under the model in use. Movements take time, so
 * the length of a wait is part of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Eye.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"

namespace {

class ScalesViewTest : public scalestest::ScalesFixture {
protected:
    std::string Model() const { return TheScales().gameObject().path(); }
    // Measured from the pan's rest object, so 0 is the balanced height wherever the scales stand.
    float PanY(const char* side) const { return Find(Model() + "/" + side + "Rest/" + side)->transform().localPosition().y; }
    std::string LampSprite() const { return Get<engine::SpriteRenderer>(Model() + "/Lamp")->sprite->id; }
};

// The heavier pan goes down and the lighter one up by Range / 10, no faster than `speed`, and the
// pointer turns towards 2·atan(A/3) for all the weight on the left (A = ArrowAngleRange, 2.4 on the
// classic dial).
TEST_F(ScalesViewTest, PansAndPointerLeanTowardsTheHeavierSide) {
    LoadShop();
    Scales& s = TheScales();
    // The numbers below rest on these settings: a full lean is 6 / 10 = 0.6, and at 60 frames a
    // second a pan moves at most 1.5 / 60 = 0.025 a frame.
    ASSERT_FLOAT_EQ(s.Range, 6);
    ASSERT_FLOAT_EQ(s.speed, 1.5f);
    const float a = s.ArrowAngleRange;
    ASSERT_FLOAT_EQ(a, 2.4f);
    EXPECT_FLOAT_EQ(PanY("Left"), 0);

    DragTo(Weight(1000), AbovePan(LeftPot()));
    ASSERT_TRUE(StepUntil([&] { return LeftPot().Weight > 0; }, 1));
    float last = PanY("Left");
    float fastest = 0;
    // At 0.025 a frame the 0.6 takes 24 frames, so 30 cover the whole move. The upper bound
    // catches a pan that jumps, the lower one a pan that never gets up to speed.
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        fastest = std::max(fastest, std::fabs(PanY("Left") - last));
        last = PanY("Left");
    }
    EXPECT_LE(fastest, 1.5f / 60 + 1e-5f);
    EXPECT_GT(fastest, 1.5f / 60 * 0.9f);
    Settle(2);
    EXPECT_FLOAT_EQ(s.leftWeight, 1);
    EXPECT_FLOAT_EQ(s.rightWeight, 0);
    EXPECT_FLOAT_EQ(PanY("Left"), -0.6f);
    EXPECT_FLOAT_EQ(PanY("Right"), 0.6f);
    EXPECT_FLOAT_EQ(s.ArrowPoint, a);
    // a / 3 is 0.8, so the pointer stands at about 77.3 degrees; 57.29578 turns radians into
    // degrees.
    EXPECT_NEAR(s.Arrow->transform().localRotation(), 2 * std::atan(a / 3) * 57.29578f, 0.05f);  // counter-clockwise

    // The same on the right: 0.5 against 1 kg leans a third of the way back the other way.
    DragTo(Weight(500), AbovePan(RightPot()));
    Settle(3);
    // The lean is (1 - 0.5) / (1 + 0.5) = 1/3, which gives 0.6 / 3 = 0.2. For the pointer the
    // third applies inside the atan, not to the angle: about 29.9 degrees, where a third of 77.3
    // would be 25.8.
    EXPECT_NEAR(PanY("Left"), -0.2f, 1e-5f);
    EXPECT_NEAR(PanY("Right"), 0.2f, 1e-5f);
    EXPECT_NEAR(s.Arrow->transform().localRotation(), 2 * std::atan(a / 9) * 57.29578f, 0.05f);
}

TEST_F(ScalesViewTest, LampShowsIdealCloseOrNeither) {
    SaveStore::SetInt("BalanceIndicator", 1);
    LoadShop();
    EXPECT_TRUE(Find(Model() + "/Lamp")->activeSelf());
    EXPECT_EQ(LampSprite(), "scales/lamp_ideal");  // two empty pans balance
    PutOnPan({Weight(500)}, LeftPot());
    EXPECT_EQ(LampSprite(), "scales/lamp_default");
    PutOnPan({Weight(250), Weight(200)}, RightPot());  // 0.05 apart, within the accuracy of 0.1
    EXPECT_EQ(LampSprite(), "scales/lamp_close");
    PutOnPan({Weight(50)}, RightPot());
    EXPECT_EQ(LampSprite(), "scales/lamp_ideal");
}

TEST_F(ScalesViewTest, LampIsAnUpgradeButFollowsThePansWhileHidden) {
    SaveStore::SetInt("BalanceIndicator", 0);
    LoadShop();
    EXPECT_FALSE(Find(Model() + "/Lamp")->activeSelf());
    PutOnPan({Weight(200)}, LeftPot());
    // Empty pans would show lamp_ideal, so lamp_default proves that the sprite is updated although
    // the object is inactive.
    EXPECT_EQ(LampSprite(), "scales/lamp_default");
}

TEST_F(ScalesViewTest, ElectricReadOutEasesToTheDifference) {
    SaveStore::SetInt("SelectedScales", 2);
    LoadShop();
    ASSERT_EQ(Model(), "Shop/Scales/Model2");
    EXPECT_FALSE(Find("Shop/Scales/Model0")->activeSelf());
    const std::string text = Model() + "/Display/Text";
    EXPECT_EQ(Shown(text), "0.00");
    DragTo(Weight(1000), AbovePan(RightPot()));
    ASSERT_TRUE(StepUntil([&] { return RightPot().Weight > 0; }, 1));
    // Three frames after contact the figure must be on its way: above 0 but short of the final
    // 1.00.
    StepFrames(3);
    const float early = std::stof(Shown(text));
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    Settle(2);
    EXPECT_EQ(Shown(text), "1.00");
    DragTo(Weight(250), AbovePan(LeftPot()));
    Settle(2);
    EXPECT_EQ(Shown(text), "0.75");
}

TEST_F(ScalesViewTest, EyesFollowTheHeavierPanAndLookStraightWhenBalanced) {
    SaveStore::SetInt("SelectedScales", 3);
    LoadShop();
    auto* left = Get<Eye>(Model() + "/LeftEye");
    auto* right = Get<Eye>(Model() + "/RightEye");
    DragTo(Weight(1000), AbovePan(RightPot()));
    Settle(2);
    // 1 kg more on the right is 57 degrees, held at the limit of 35.
    EXPECT_FLOAT_EQ(left->_transform->localRotation(), 35);
    EXPECT_FLOAT_EQ(right->_transform->localRotation(), 35);
    // _elev has two places: _lookingPosition while a side is heavier, _defaultPosition at balance.
    EXPECT_EQ(left->_elev->localPosition(), left->_lookingPosition);
    EXPECT_EQ(right->_elev->localPosition(), right->_lookingPosition);

    // 500 + 250 + 200 + 50 matches the 1000 on the right. The last weight is dropped 0.6 to the
    // side, away from where the others were let go.
    DragTo(Weight(500), AbovePan(LeftPot()));
    DragTo(Weight(250), AbovePan(LeftPot()));
    DragTo(Weight(200), AbovePan(LeftPot()));
    Settle(1);
    DragTo(Weight(50), AbovePan(LeftPot(), 0.6f));
    Settle(3);
    ASSERT_NEAR(LeftPot().Weight, RightPot().Weight, 1e-5f);
    EXPECT_LT(std::fabs(left->_transform->localRotation()), 2);
    EXPECT_EQ(left->_elev->localPosition(), left->_defaultPosition);
    EXPECT_EQ(right->_elev->localPosition(), right->_defaultPosition);
}

// An ideal weighing: the caption plays "ideal", the flag shows a random picture and hides again,
// and the ideal sound plays even with the sounds switched off.
TEST_F(ScalesViewTest, IdealWeighingPlaysCaptionFlagAndSound) {
    SaveStore::SetInt("Sounds", 0);
    LoadShop();
    auto* flag = Get<engine::Animator>(Model() + "/Flag");
    engine::GameObject* goods = ServeOrder(0.5f);
    PutOnPan({goods}, LeftPot());
    PutOnPan({Weight(500)}, RightPot());
    // Cleared here so that the triggers found at the end come from this weighing.
    flag->ClearHistory();
    ClickConfirm();
    EXPECT_EQ(Get<engine::Animator>("Shop/Scales/ScalesCanvas/Ideal")->currentState(), "ideal");
    // The ideal sound is a one-shot on the scales' own source, separate from MoneySuccess, which
    // obeys the Sounds setting.
    EXPECT_GT(TheScales().gameObject().GetComponent<engine::AudioSource>()->oneShotsPlaying(), 0);
    EXPECT_FALSE(Get<engine::AudioSource>("Shop/Scales/SoundMusic/MoneySuccess")->isPlaying());  // sounds are off
    const std::string picture = Get<engine::SpriteRenderer>(Model() + "/Flag")->sprite->id;
    EXPECT_EQ(picture.rfind("scales/flag_", 0), 0u);
    StepFrames(2);
    EXPECT_EQ(flag->currentState(), "Show");
    // The flag is still up after 1 s and hiding by about 1.8 s, so the change falls in between.
    StepSeconds(1.0);
    EXPECT_EQ(flag->currentState(), "Show");
    StepSeconds(0.8);
    EXPECT_EQ(flag->currentState(), "Hide");
    const auto& h = flag->history();
    EXPECT_NE(std::find(h.begin(), h.end(), "trigger:Show"), h.end());
    EXPECT_NE(std::find(h.begin(), h.end(), "trigger:Hide"), h.end());
}

// Round scales spin a second pointer once around while the real one is hidden.
TEST_F(ScalesViewTest, RoundScalesSpinThePointerOnAnIdealWeighing) {
    SaveStore::SetInt("SelectedScales", 1);
    SaveStore::SetInt("Sounds", 1);
    LoadShop();
    auto* real = Get<engine::SpriteRenderer>(Model() + "/Arrow");
    engine::GameObject* fake = Find(Model() + "/FakeArrow");
    EXPECT_FALSE(fake->activeSelf());
    engine::GameObject* goods = ServeOrder(1.0f);
    PutOnPan({goods}, RightPot());
    PutOnPan({Weight(1000)}, LeftPot());
    ClickConfirm();
    EXPECT_TRUE(Get<engine::AudioSource>("Shop/Scales/SoundMusic/MoneySuccess")->isPlaying());
    StepFrames(2);
    EXPECT_TRUE(fake->activeSelf());
    EXPECT_FALSE(real->enabled());
    // Less than half a second in, the turn must be under way; the wide band from 90 to 270 does
    // not tie the test to an exact speed.
    StepSeconds(0.4);
    const float midway = fake->transform().localRotation();
    EXPECT_GT(midway, 90);
    EXPECT_LT(midway, 270);
    // After about a second in all the spin is over and the second pointer is back at 0.
    StepSeconds(0.6);
    EXPECT_FALSE(fake->activeSelf());
    EXPECT_FLOAT_EQ(fake->transform().localRotation(), 0);
    EXPECT_TRUE(real->enabled());
}

TEST_F(ScalesViewTest, StreakPlateGrowsInASecondAfterTheScalesAppear) {
    LoadShop();
    engine::GameObject* plate = Find("Shop/Scales/ScalesCanvas/Streak");
    EXPECT_FLOAT_EQ(plate->transform().localScale().x, 0);
    // The plate must still have scale 0 after 0.9 s and be at full size by about 1.5 s.
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(plate->transform().localScale().x, 0);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(plate->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(plate->transform().localScale().y, 1);
}

}  // namespace
