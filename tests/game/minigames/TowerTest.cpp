#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/minigames/tower/BuildingTowerQuest.h"
#include "game/minigames/tower/Tower.h"
#include "game/progress/SaveStore.h"
#include "tests/support/HitCounter.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

std::string Block(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, -1.5]},
       "components": [{"type": "Rigidbody2D", "mass": 0.5}, {"type": "BoxCollider2D", "size": [1, 1], "friction": 0.8},
                      {"type": "Drag", "_followByVelocity": true}]})";
}

std::string Element(const std::string& name) {
    return R"({"_weight": 1, "_presenter": {"_gameObject": ")" + name + R"(", "_collider": ")" + name + R"(#BoxCollider2D"}})";
}

// Four blocks on a floor whose top is at y = -2, a tower of them and its quest.
std::string TowerScene(int required) {
    return R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Floor", "transform": {"position": [0, -2.5]}, "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      )" + Block("A", -4) + "," + Block("B", -1.5) + "," + Block("C", 1) + "," + Block("D", 3.5) + R"(,
      {"name": "Done", "components": [{"type": "HitCounter"}]},
      {"name": "Tower", "components": [{"type": "BuildingTower::Tower", "_towerElements": [)" +
           Element("A") + "," + Element("B") + "," + Element("C") + "," + Element("D") + R"(]},
         {"type": "BuildingTowerQuest", "_requiredAmount": )" + std::to_string(required) + R"(, "_tower": "Tower",
          "_questCompleted": [{"target": "Done#HitCounter", "method": "Hit"}]}]}]})";
}

class TowerTest : public cwtest::SceneFixture {
protected:
    void Build(int required = 3) {
        LoadScene(TowerScene(required));
        StepSeconds(1);  // the blocks settle on the floor
        Get<BuildingTowerQuest>("Tower")->Activate();
        StepFrames(2);
    }
    Vec2 Screen(Vec2 world) const { return Camera::main()->WorldToScreenPoint(world); }
    // Picks the block up by the finger and lets it go at the world point, as a player does.
    void Carry(const std::string& block, Vec2 to) {
        cwtest::InputDriver input(*engine);
        const Vec3 at = Find(block)->transform().position();
        // Up, across above the others, down to the point.
        const Vec2 up{at.x, 3}, over{to.x, 3};
        input.PressAndMove(Screen({at.x, at.y}), Screen(up), 10);
        for (int i = 1; i <= 15; ++i) input.Move(Screen(up + (over - up) * (i / 15.0f)));
        for (int i = 1; i <= 10; ++i) input.Move(Screen(over + (to - over) * (i / 10.0f)));
        // Held there until it has caught up with the finger.
        for (int i = 0; i < 120; ++i) {
            const Vec3 p = Find(block)->transform().position();
            if (std::fabs(p.x - to.x) < 0.02f && std::fabs(p.y - to.y) < 0.02f) break;
            input.Frame();
        }
        input.Frame(5);
        input.Release(Screen(to));
        StepSeconds(1.5);

    }
    int Count() const { return SaveStore::GetInt("TowerBuildingCount"); }
    BuildingTower::Tower* tower() const { return Get<BuildingTower::Tower>("Tower"); }
};

TEST_F(TowerTest, ThreeBlocksStackedBaseFirstCountOneBuild) {
    Build();
    Carry("B", {-4, 0});
    EXPECT_EQ(Count(), 0);
    Carry("C", {-4, 1.2f});
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(tower()->canBuild());
    // They really stand on one another.
    EXPECT_NEAR(Find("B")->transform().position().y, -0.5, 0.05);
    EXPECT_NEAR(Find("C")->transform().position().y, 0.5, 0.05);
}

TEST_F(TowerTest, ATowerOfTwoDoesNotCount) {
    Build();
    Carry("B", {-4, 0});
    StepSeconds(3);
    EXPECT_EQ(Count(), 0);
    EXPECT_NE(tower()->startElement(), nullptr);
    EXPECT_TRUE(tower()->canBuild());
}

TEST_F(TowerTest, TowerOfThreeStandsStillForTenSeconds) {
    Build();
    Carry("B", {-4, 0});
    Carry("C", {-4, 1.2f});
    ASSERT_EQ(Count(), 1);
    StepSeconds(1);
    const char* names[] = {"A", "B", "C"};
    Vec3 start[3];
    for (int i = 0; i < 3; ++i) start[i] = Find(names[i])->transform().position();
    float worst = 0;
    for (int frame = 0; frame < 600; ++frame) {  // ten seconds at 60 frames a second
        StepFrames(1);
        for (int i = 0; i < 3; ++i) {
            const Vec3 p = Find(names[i])->transform().position();
            worst = std::fmax(worst, std::fmax(std::fabs(p.x - start[i].x), std::fabs(p.y - start[i].y)));
        }
    }
    EXPECT_LT(worst, 0.01f);  // a pixel is 0.01 units
    EXPECT_EQ(Count(), 1);
}

TEST_F(TowerTest, LiftingTheSecondBlockOffTheBaseLetsTheNextBuildCount) {
    Build();
    Carry("B", {-4, 0});
    Carry("C", {-4, 1.2f});
    ASSERT_EQ(Count(), 1);
    // The middle block pulled out sideways: the top one falls, the tower is down.
    Carry("B", {1, 0});
    StepSeconds(2);
    EXPECT_EQ(tower()->startElement(), nullptr);
    EXPECT_TRUE(tower()->canBuild());
    EXPECT_EQ(Count(), 1);
    Carry("B", {-4, 0});
    Carry("D", {-4, 1.2f});
    EXPECT_EQ(Count(), 2);
}

TEST_F(TowerTest, AFourthBlockOnABuiltTowerDoesNotCount) {
    Build();
    Carry("B", {-4, 0});
    Carry("C", {-4, 1.2f});
    ASSERT_EQ(Count(), 1);
    Carry("D", {-4, 2.2f});
    EXPECT_NEAR(Find("D")->transform().position().y, 1.5, 0.1);  // it stands on top
    EXPECT_EQ(Count(), 1);
}

TEST_F(TowerTest, ABlockPushedAgainstTheBaseFromBelowIsNotItsUpperBlock) {
    Build();
    // B carried under A's side, A stays on the floor, B sits beside it: nothing is on A.
    Carry("B", {-2.9f, -1.5f});
    EXPECT_EQ(tower()->startElement(), nullptr);
    EXPECT_EQ(Count(), 0);
}

TEST_F(TowerTest, AStoredCountNearTheGoalCompletesOnceAndLaterBuildsChangeNothing) {
    SaveStore::SetInt("TowerBuildingCount", 2);
    Build(3);
    EXPECT_EQ(Get<BuildingTowerQuest>("Tower")->GetRemainingAmount(), 1);
    Carry("B", {-4, 0});
    Carry("C", {-4, 1.2f});
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Get<HitCounter>("Done")->hits, 1);
    Carry("B", {1, 0});
    StepSeconds(2);
    Carry("B", {-4, 0});
    Carry("D", {-4, 1.2f});
    EXPECT_NEAR(Find("D")->transform().position().y, 0.5, 0.05);  // stacked again, not counted
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Get<HitCounter>("Done")->hits, 1);
}

}  // namespace
