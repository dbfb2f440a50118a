// A static collider that moves wakes the moving bodies whose broad-phase boxes it overlaps: the
// same bodies a query of the world's tree finds, whether the module scans its bodies or walks
// the tree.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/SceneFixture.h"

using engine::RigidbodyType2D;
using Json = nlohmann::json;

namespace {

struct WakeCase {
    const char* name;
    float x;  // the body's centre; the pan's box ends at x = 0.5 (0.51 once moved)
    RigidbodyType2D type;
    bool simulated;
    int farBodies;  // sleeping bodies far away, enough to make the module walk the tree
    bool wakes;
};

class PhysicsWakeTest : public cwtest::SceneFixture, public ::testing::WithParamInterface<WakeCase> {};

Json BodyAt(const std::string& name, float x, float y) {
    return {{"name", name},
            {"transform", {{"position", {x, y}}}},
            {"components", {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "CircleCollider2D"}, {"radius", 0.25}}}}};
}

// Moving bodies whose tree leaves overlap the box, as Box2D's own query reports them.
std::set<b2Body*> FoundByTree(b2World& world, const b2AABB& box) {
    struct Collect : b2QueryCallback {
        std::set<b2Body*> bodies;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) bodies.insert(f->GetBody());
            return true;
        }
    } q;
    world.QueryAABB(&q, box);
    return q.bodies;
}

TEST_P(PhysicsWakeTest, MovedStaticColliderWakesWhatTheTreeFinds) {
    const WakeCase& c = GetParam();
    Json objects = Json::array();
    objects.push_back({{"name", "Pan"}, {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}});
    objects.push_back(BodyAt("Body", c.x, 0));
    for (int i = 0; i < c.farBodies; ++i) objects.push_back(BodyAt("Far" + std::to_string(i), 50.0f + i, 50));
    LoadScene(Json{{"objects", objects}}.dump());
    auto* module = engine::PhysicsModule::Current();
    ASSERT_NE(module, nullptr);
    auto* rb = Get<engine::Rigidbody2D>("Body");
    ASSERT_NE(rb, nullptr);
    rb->bodyType(c.type);
    rb->simulated(c.simulated);
    StepFrames(2);
    std::set<b2Body*> moving;
    for (b2Body* b = module->world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) {
            b->SetAwake(false);
            moving.insert(b);
        }
    ASSERT_EQ(moving.size(), static_cast<std::size_t>(c.farBodies + (c.type == RigidbodyType2D::Static ? 0 : 1)));

    Find("Pan")->transform().position({0.01f, 0, 0});
    module->SyncTransforms();

    auto* pan = Get<engine::BoxCollider2D>("Pan");
    ASSERT_EQ(pan->fixtures().size(), 1u);
    b2Fixture* f = pan->fixtures()[0];
    ASSERT_FLOAT_EQ(f->GetBody()->GetPosition().x, 0.01f);
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    std::set<b2Body*> awake;
    for (b2Body* b : moving)
        if (b->IsAwake()) awake.insert(b);
    EXPECT_EQ(awake, FoundByTree(module->world(), box));
    if (c.type != RigidbodyType2D::Static) {
        EXPECT_EQ(rb->body()->IsAwake(), c.wakes);
    }
}

// Circles of radius 0.25; Box2D fattens a proxy's box by 0.1 on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsWakeTest,
    ::testing::Values(WakeCase{"Overlapping", 0.6f, RigidbodyType2D::Dynamic, true, 0, true},
                      WakeCase{"InsideFatBoxOnly", 0.81f, RigidbodyType2D::Dynamic, true, 0, true},
                      WakeCase{"BeyondFatBox", 1.0f, RigidbodyType2D::Dynamic, true, 0, false},
                      WakeCase{"Kinematic", 0.6f, RigidbodyType2D::Kinematic, true, 0, true},
                      WakeCase{"NotSimulated", 0.6f, RigidbodyType2D::Dynamic, false, 0, false},
                      WakeCase{"StaticBody", 0.6f, RigidbodyType2D::Static, true, 0, false},
                      WakeCase{"OverlappingManyBodies", 0.6f, RigidbodyType2D::Dynamic, true, 60, true},
                      WakeCase{"InsideFatBoxManyBodies", 0.81f, RigidbodyType2D::Dynamic, true, 60, true},
                      WakeCase{"BeyondFatBoxManyBodies", 1.0f, RigidbodyType2D::Dynamic, true, 60, false}),
    [](const ::testing::TestParamInfo<WakeCase>& i) { return std::string(i.param.name); });

}  // namespace
