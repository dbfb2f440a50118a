#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"
#include "tests/support/CaseName.h"

namespace {

class PanTest : public scalestest::ScalesFixture {
protected:
    float X(const engine::GameObject* o) const { return o->transform().position().x; }
    float PointX(const Pot& pot, const char* point) const { return pot.transform().parent()->Find(point)->position().x; }
    // Drops the body on the pan and steps until the pan has `count` bodies.
    bool DropAndCount(engine::GameObject* body, Pot& pot, std::size_t count, float dx = 0) {
        DragTo(body, AbovePan(pot, dx));
        return StepUntil([&] { return pot.objects.size() == count; }, 2);
    }
};

TEST_F(PanTest, WeightHeldOverThePanCountsOnlyOnceReleased) {
    SaveStore::SetInt("Sounds", 1);
    LoadShop();
    Pot& pan = RightPot();
    engine::GameObject* w = Weight(200);
    input->PressAndMove(ScreenOf(w), ScreenOf(AbovePan(pan, 0.9f)), 8);
    input->Frame(60);  // held in the pan's area for a second
    EXPECT_TRUE(w->GetComponent<Drag>()->IsDragged());
    EXPECT_FLOAT_EQ(pan.Weight, 0);
    EXPECT_TRUE(pan.objects.empty());
    EXPECT_NEAR(X(w), X(&pan.gameObject()) + 0.9f, 0.02f);  // follows the finger, does not fall
    EXPECT_FALSE(pan.gameObject().GetComponent<engine::AudioSource>()->isPlaying());

    input->Release(ScreenOf(AbovePan(pan, 0.9f)));
    ASSERT_TRUE(StepUntil([&] { return !pan.objects.empty(); }, 1));
    EXPECT_FALSE(w->GetComponent<Drag>()->IsDragged());
    EXPECT_FLOAT_EQ(pan.Weight, 0.2f);
    EXPECT_EQ(w->transform().parent(), &pan.transform());
    EXPECT_NEAR(X(w), PointX(pan, "Solo"), 0.001f);  // laid on the solo place
    EXPECT_TRUE(pan.gameObject().GetComponent<engine::AudioSource>()->isPlaying());  // the landing sound
    Settle(1);
    EXPECT_FLOAT_EQ(pan.Weight, 0.2f);  // once
    EXPECT_NEAR(X(w), PointX(pan, "Solo"), 0.02f);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::Rigidbody2D>()->gravityScale(), 1);
}

TEST_F(PanTest, TwoAndThreeBodiesAreLaidOutAndAFourthStaysWhereItLanded) {
    SaveStore::SetInt("Sounds", 0);
    LoadShop();
    Pot& pan = LeftPot();
    engine::GameObject* a = Weight(500);
    engine::GameObject* b = Weight(200);
    engine::GameObject* c = Weight(100);
    engine::GameObject* d = Weight(50);
    ASSERT_TRUE(DropAndCount(a, pan, 1));
    EXPECT_FALSE(pan.gameObject().GetComponent<engine::AudioSource>()->isPlaying());  // sounds are off
    ASSERT_TRUE(DropAndCount(b, pan, 2));
    EXPECT_NEAR(X(a), PointX(pan, "D0"), 0.001f);
    EXPECT_NEAR(X(b), PointX(pan, "D1"), 0.001f);
    Settle(0.5);

    ASSERT_TRUE(DropAndCount(c, pan, 3));
    EXPECT_NEAR(X(a), PointX(pan, "T0"), 0.001f);
    EXPECT_NEAR(X(b), PointX(pan, "T1"), 0.001f);
    EXPECT_NEAR(X(c), PointX(pan, "T2"), 0.001f);
    Settle(0.5);
    const float ax = X(a), bx = X(b), cx = X(c);

    const float dropX = X(&pan.gameObject()) + 0.55f;
    ASSERT_TRUE(DropAndCount(d, pan, 4, 0.55f));
    EXPECT_NEAR(X(d), dropX, 0.05f);  // not moved to any place
    for (auto [o, x] : {std::pair{a, ax}, {b, bx}, {c, cx}}) EXPECT_NEAR(X(o), x, 0.1f) << o->name;  // nor the others
    Settle(1);
    EXPECT_EQ(pan.objects.size(), 4u);
    EXPECT_NEAR(pan.Weight, 0.85f, 1e-6f);
    EXPECT_EQ(pan.objects[0], a);
    EXPECT_EQ(pan.objects[3], d);
}

// Sums that do not cancel in floats: once the last weight is taken off the pan reads exactly 0.
TEST_F(PanTest, LastRemovalLeavesExactlyZero) {
    LoadShop();
    Pot& pan = RightPot();
    const std::vector<int> grams = {100, 200, 50};
    float naive = 0;
    for (int g : grams) {
        ASSERT_TRUE(DropAndCount(Weight(g), pan, pan.objects.size() + 1));
        naive += static_cast<float>(g) / 1000;
        Settle(0.4);
    }
    for (int g : grams) naive -= static_cast<float>(g) / 1000;
    ASSERT_NE(naive, 0.0f);  // the float remainder the pan must not show

    const engine::Vec2 tray = Find("Shop/Scales/Weights/Tray")->transform().position().xy();
    float dx = -2.5f;
    for (int g : grams) {
        engine::GameObject* w = Weight(g);
        DragTo(w, {tray.x + dx, tray.y + 1.2f});
        dx += 1.2f;
        Settle(0.6);
        EXPECT_EQ(w->transform().parent(), nullptr);  // no longer on the pan
    }
    EXPECT_TRUE(pan.objects.empty());
    EXPECT_EQ(pan.Weight, 0.0f);
    Settle(1);
    EXPECT_EQ(TheScales().rightWeight, 0.0f);
}

TEST_F(PanTest, NothingIsPickedUpWhileTheGameIsPausedButAReleaseEndsADrag) {
    LoadShop();
    engine::GameObject* w = Weight(250);
    Drag* drag = w->GetComponent<Drag>();
    int started = 0, ended = 0;
    drag->DragStarted += [&] { ++started; };
    drag->DragEnded += [&] { ++ended; };
    const engine::Vec2 start = w->transform().position().xy();

    engine::Time::timeScale(0);
    input->PressAndMove(ScreenOf(w), ScreenOf(AbovePan(RightPot())), 6);
    EXPECT_FALSE(drag->IsDragged());
    EXPECT_EQ(started, 0);
    EXPECT_NEAR(w->transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(w->transform().position().y, start.y, 1e-4f);
    input->Release(ScreenOf(AbovePan(RightPot())));
    EXPECT_EQ(ended, 1);  // the release is reported all the same
    engine::Time::timeScale(1);
    Settle(1);
    EXPECT_TRUE(RightPot().objects.empty());

    // Picked up while running, paused mid-way: it stays put, and letting go still ends the drag.
    input->PressAndMove(ScreenOf(w), ScreenOf({start.x, start.y + 1.5f}), 6);
    EXPECT_TRUE(drag->IsDragged());
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::Rigidbody2D>()->gravityScale(), 0);
    const float heldY = w->transform().position().y;
    engine::Time::timeScale(0);
    for (int i = 1; i <= 5; ++i) input->Move(ScreenOf({start.x + 0.3f * i, start.y + 1.5f}));
    EXPECT_NEAR(w->transform().position().y, heldY, 1e-4f);
    EXPECT_NEAR(w->transform().position().x, start.x, 0.02f);
    input->Release(ScreenOf({start.x + 1.5f, start.y + 1.5f}));
    EXPECT_FALSE(drag->IsDragged());
    EXPECT_EQ(ended, 2);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::Rigidbody2D>()->gravityScale(), 1);
    engine::Time::timeScale(1);
    Settle(1);
    EXPECT_NEAR(w->transform().position().y, start.y, 0.05f);  // fell back onto the tray
}

}  // namespace

namespace {

// A release over the counter front, below its top: the body falls out of the world.
struct StrayDrop {
    const char* name;
    float x, y;  // the release point, world units
};

void PrintTo(const StrayDrop& c, std::ostream* os) { *os << c.name; }

class StrayDropTest : public scalestest::ScalesFixture, public ::testing::WithParamInterface<StrayDrop> {};

// Every weight of the set and the goods item go back where they were picked up.
TEST_P(StrayDropTest, BodyOnNoPanGoesBackToItsPlace) {
    const StrayDrop& c = GetParam();
    SaveStore::SetInt("Days", 6);
    LoadShop();
    engine::GameObject* goods = ServeOrder(0.5f);
    ASSERT_NE(goods, nullptr);
    std::vector<engine::GameObject*> bodies{goods};
    for (int g : {1000, 500, 250, 200, 100, 50, 25}) bodies.push_back(Weight(g));
    for (engine::GameObject* body : bodies) {
        ASSERT_NE(body, nullptr);
        SCOPED_TRACE(body->name);
        const engine::Vec3 home = body->transform().position();
        DragTo(body, {c.x, c.y});
        Settle(2.5);
        const engine::Vec3 p = body->transform().position();
        EXPECT_NEAR(p.x, home.x, 0.6f);
        EXPECT_NEAR(p.y, home.y, 0.6f);
        EXPECT_FALSE(LeftPot().Holds(body) || RightPot().Holds(body));
        EXPECT_FALSE(body->GetComponent<Drag>()->IsDragged());
    }
    EXPECT_FLOAT_EQ(LeftPot().Weight + RightPot().Weight, 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, StrayDropTest,
                         ::testing::Values(StrayDrop{"InFrontOfThePans", 1.2f, -3.6f},
                                           StrayDrop{"InFrontOfTheCounterEnd", -7.5f, -4.5f}),
                         cwtest::CaseName{});

}  // namespace
