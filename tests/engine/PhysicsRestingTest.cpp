// Bodies at rest: callbacks reach listeners that arrive later, layer changes and MovePosition
// still reach the world while nothing moves, and types say which contact callbacks they have.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using Json = nlohmann::json;

// Counts the stays it is given.
class RestingStayCounter : public engine::Component {
public:
    int stays = 0;
    void OnTriggerStay2D(engine::Collider2D&) override { ++stays; }
    static void Bind(engine::ClassBinder<RestingStayCounter>&) {}
};
ENGINE_REGISTER_COMPONENT(RestingStayCounter);

// Has a collision callback only.
class RestingCollisionOnly : public engine::Component {
public:
    void OnCollisionEnter2D(engine::Collision2D&) override {}
    static void Bind(engine::ClassBinder<RestingCollisionOnly>&) {}
};
ENGINE_REGISTER_COMPONENT(RestingCollisionOnly);

namespace {

class RestingFixture : public cwtest::SceneFixture {
protected:
    void Steps(int n) { StepFrames(n, 0.02); }
    // A ball resting on a floor inside a trigger zone; nobody listens yet. The ball's collider
    // is on a child of its rigidbody's object.
    void LoadRestingBall() {
        Json ball = {{"name", "Ball"},
                     {"transform", {{"position", {0, 0}}}},
                     {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.25}}}}};
        Json doc = {{"objects",
                     {{{"name", "Floor"}, {"transform", {{"position", {0, -1}}}}, {"components", {{{"type", "BoxCollider2D"}, {"size", {10, 1}}}}}},
                      {{"name", "Zone"}, {"transform", {{"position", {0, 0}}}}, {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 4}}, {"isTrigger", true}}}}},
                      {{"name", "Body"},
                       {"transform", {{"position", {0, -0.2}}}},
                       {"components", {{{"type", "Rigidbody2D"}}}},
                       {"children", {ball}}}}}};
        LoadScene(doc.dump());
        Steps(150);
        ASSERT_TRUE(Get<engine::Rigidbody2D>("Body")->IsSleeping());
    }
};

TEST(ContactHooksTest, TypesListTheContactCallbacksTheyDefine) {
    struct Case {
        std::type_index type;
        unsigned defined;
    };
    const Case cases[] = {
        {typeid(RestingStayCounter), engine::kHookTriggerStay2D},
        {typeid(RestingCollisionOnly), engine::kHookCollisionEnter2D},
        {typeid(engine::Rigidbody2D), 0u},
        {typeid(engine::BoxCollider2D), 0u},
    };
    const unsigned all = engine::kHookTriggerEnter2D | engine::kHookTriggerStay2D | engine::kHookTriggerExit2D |
                         engine::kHookCollisionEnter2D;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name());
        const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->hooks & all, c.defined);
    }
}

// Who listens is remembered between steps; a listener that comes while everything rests must
// still get its stays from the next step on.
TEST_F(RestingFixture, ListenersAddedWhileAtRestGetStays) {
    struct Case {
        const char* name;
        const char* where;  // the object the counter goes on
    };
    const Case cases[] = {{"the zone", "Zone"}, {"the collider's object", "Body/Ball"}, {"the rigidbody's object", "Body"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRestingBall();
        auto* counter = Find(c.where)->AddComponent<RestingStayCounter>();
        Steps(3);
        EXPECT_EQ(counter->stays, 3);
        EXPECT_TRUE(Get<engine::Rigidbody2D>("Body")->IsSleeping());
    }
}

// A collider that moves onto another body gives its stays to that body's object.
TEST_F(RestingFixture, StaysFollowTheColliderToANewRigidbody) {
    LoadRestingBall();
    engine::GameObject* outer = engine::GameObject::Create("Outer");
    outer->transform().position({0, -0.2f, 0});
    auto* counter = outer->AddComponent<RestingStayCounter>();
    Find("Body")->transform().SetParent(&outer->transform(), true);
    Steps(2);
    EXPECT_EQ(counter->stays, 0);  // the ball still belongs to Body
    Get<engine::Rigidbody2D>("Outer/Body")->enabled(false);
    outer->AddComponent<engine::Rigidbody2D>();
    auto* ball = Get<engine::CircleCollider2D>("Outer/Body/Ball");
    ASSERT_EQ(ball->attachedRigidbody(), outer->GetComponent<engine::Rigidbody2D>());
    Steps(3);
    EXPECT_EQ(counter->stays, 3);
}

// Nothing moved, yet the world must take what changed.
TEST_F(RestingFixture, ChangesWhileNothingMovesReachTheWorld) {
    struct Case {
        const char* name;
        std::function<void()> change;
        float minShift, maxShift;  // how far the body has gone after 30 steps
    };
    const Case cases[] = {
        {"a layer the floor ignores", [this] { Find("Body/Ball")->layer = 5; }, 1.0f, 100.0f},
        {"a MovePosition along the floor", [this] { Get<engine::Rigidbody2D>("Body")->MovePosition({3, -0.2f}); }, 1.0f, 3.1f},
        {"nothing", [] {}, 0.0f, 0.01f},
    };
    // Set before anything rests, so that nothing wakes when the layer changes.
    engine->GetModule<engine::PhysicsModule>()->IgnoreLayerCollision(0, 5, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRestingBall();
        const engine::Vec3 before = Find("Body")->transform().position();
        c.change();
        Steps(30);
        const engine::Vec3 after = Find("Body")->transform().position();
        const float shift = std::hypot(after.x - before.x, after.y - before.y);
        EXPECT_GE(shift, c.minShift);
        EXPECT_LE(shift, c.maxShift);
    }
}

// A body destroyed with a MovePosition waiting leaves nothing behind for the step.
TEST_F(RestingFixture, BodyDestroyedWithAMoveWaitingIsForgotten) {
    LoadRestingBall();
    Get<engine::Rigidbody2D>("Body")->MovePosition({2, 0});
    engine::GameObject::Destroy(Find("Body"));
    Steps(3);
    EXPECT_EQ(Find("Body"), nullptr);
    // Static floor and zone make no pair of their own.
    EXPECT_EQ(engine->GetModule<engine::PhysicsModule>()->contacts().pairCount(), 0u);
}

}  // namespace
