// World positions through a chain of transforms after each kind of edit along the chain: the
// world matrix a transform keeps between edits must never be the one from before an edit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// The local point seen in the world, worked out from the local values alone.
cw::Vec2 Expected(const cw::Transform& t, cw::Vec2 p) {
    for (const cw::Transform* x = &t; x; x = x->parent()) {
        const cw::Vec3 s = x->localScale(), at = x->localPosition();
        const float r = x->localRotation() * cw::kDeg2Rad;
        const cw::Vec2 q{p.x * s.x, p.y * s.y};
        p = {at.x + std::cos(r) * q.x - std::sin(r) * q.y, at.y + std::sin(r) * q.x + std::cos(r) * q.y};
    }
    return p;
}

class TransformWorldTest : public cwtest::SceneFixture {
protected:
    void LoadChain() {
        LoadScene(R"({"objects":[
            {"name":"A","transform":{"position":[1,2],"rotation":30,"scale":2},"children":[
              {"name":"B","transform":{"position":[3,0],"rotation":45},"children":[
                {"name":"C","transform":{"position":[1,1]}}]}]},
            {"name":"D","transform":{"position":[-5,0],"rotation":90,"scale":[1,3]}}]})");
    }

public:
    cw::Transform& T(const std::string& path) { return Find(path)->transform(); }
};

void ExpectWorld(const cw::Transform& t, const std::string& what) {
    const cw::Vec2 want = Expected(t, {0, 0});
    EXPECT_NEAR(t.position().x, want.x, 1e-4) << what;
    EXPECT_NEAR(t.position().y, want.y, 1e-4) << what;
    const cw::Vec2 far = t.TransformPoint({2, -1}), farWant = Expected(t, {2, -1});
    EXPECT_NEAR(far.x, farWant.x, 1e-4) << what;
    EXPECT_NEAR(far.y, farWant.y, 1e-4) << what;
}

TEST_F(TransformWorldTest, WorldPositionFollowsEveryEditAlongTheChain) {
    struct Case {
        const char* what;
        std::function<void(TransformWorldTest&)> edit;
        const char* leaf;  // where the moved object ends up
    };
    const Case cases[] = {
        {"the grandparent moves", [](auto& t) { t.T("A").localPosition({4, -1, 0}); }, "A/B/C"},
        {"the parent turns", [](auto& t) { t.T("A/B").localRotation(-60); }, "A/B/C"},
        {"the grandparent scales", [](auto& t) { t.T("A").localScale({0.5f, 3, 1}); }, "A/B/C"},
        {"the object moves itself", [](auto& t) { t.T("A/B/C").localPosition({-2, 7, 0}); }, "A/B/C"},
        {"the object goes under another parent", [](auto& t) { t.T("A/B/C").SetParent(&t.T("D"), false); }, "D/C"},
        {"the parent goes to the root", [](auto& t) { t.T("A/B").SetParent(nullptr, false); }, "B/C"},
        {"the same values are written back", [](auto& t) { t.T("A").localRotation(30); }, "A/B/C"},
    };
    for (const auto& c : cases) {
        LoadChain();
        // Read first, so that every transform of the chain has worked out its world matrix.
        ExpectWorld(T("A/B/C"), std::string(c.what) + ", before");
        ExpectWorld(T("A/B"), std::string(c.what) + ", before");
        c.edit(*this);
        ExpectWorld(T(c.leaf), c.what);
        ExpectWorld(T(c.leaf).parent() ? *T(c.leaf).parent() : T(c.leaf), c.what);
    }
}

TEST_F(TransformWorldTest, WorldPositionWrittenThroughTheChainReadsBack) {
    LoadChain();
    cw::Transform& c = T("A/B/C");
    (void)c.position();
    c.position({10, -3, 0});
    EXPECT_NEAR(c.position().x, 10, 1e-4);
    EXPECT_NEAR(c.position().y, -3, 1e-4);
    ExpectWorld(c, "after the write");
}

// An interface element moves by its anchored position, which no stamp records: the world
// objects under it follow at once.
TEST_F(TransformWorldTest, ObjectsUnderAnInterfaceElementFollowItsRectangle) {
    LoadScene(R"({"objects":[
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
          {"name":"Panel","rect":{"size":[300,300]},"children":[
            {"name":"W","transform":{"position":[0,0]},"children":[
              {"name":"W2","transform":{"position":[0,0]}}]}]}]}]})");
    auto* panel = dynamic_cast<cw::RectTransform*>(&Find("Canvas/Panel")->transform());
    ASSERT_NE(panel, nullptr);
    cw::Transform& w2 = Find("Canvas/Panel/W/W2")->transform();
    const cw::Vec3 before = w2.position();
    EXPECT_NEAR(before.x, panel->position().x, 1e-4);
    panel->anchoredPosition = {400, -200};
    const cw::Vec3 after = w2.position();
    EXPECT_NE(after.x, before.x);
    EXPECT_NEAR(after.x, panel->position().x, 1e-4);
    EXPECT_NEAR(after.y, panel->position().y, 1e-4);
}

}  // namespace
