// 2D physics: gravity, exact mass, trigger and collision callbacks, layers, queries, generated
// outlines and object lifetimes during callbacks.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ConvexSplit.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/CaseName.h"
#include "tests/support/SceneFixture.h"

using engine::Rect;
using engine::Vec2;
using Json = nlohmann::json;

// ---- test components --------------------------------------------------------------------------

// Records every physics callback with the physics step it came in.
class PhysicsTestRecorder : public engine::Component {
public:
    // One callback as a test reads it back. The collision member is filled in for 'C' entries
    // alone; the trigger kinds leave it default constructed.
    struct Entry {
        char kind;  // 'E'nter, 'S'tay, 'X' exit, 'C'ollision
        std::string other;
        std::uint64_t step;
        engine::Collision2D collision;
    };
    std::vector<Entry> log;
    // Every recorder's entries by object name, kept after the recorder is freed.
    static std::map<std::string, std::vector<Entry>>& Kept() {
        // One map for the whole process, keyed by object name alone. Logs therefore carry over
        // from test to test until PhysicsFixture::SetUp clears them, and two recorders on objects
        // of the same name write into one list.
        static std::map<std::string, std::vector<Entry>> k;
        return k;
    }

    // An empty name matches any partner, so Count('E') is the total over all partners while
    // Count('E', "Zone") counts those with that one object. The bool of each comparison is added
    // as 0 or 1.
    int Count(char kind, const std::string& other = "") const {
        int n = 0;
        for (auto& e : log) n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    // Gives one element per entry, not per distinct step: two stays in the same step put that step
    // in twice. A comparison with an expected list thus catches doubled stays as well as missing
    // ones.
    std::vector<std::uint64_t> Steps(char kind) const {
        std::vector<std::uint64_t> s;
        for (auto& e : log)
            if (e.kind == kind) s.push_back(e.step);
        return s;
    }

    void OnTriggerEnter2D(engine::Collider2D& o) override { Add('E', o.gameObject().name); }
    void OnTriggerStay2D(engine::Collider2D& o) override { Add('S', o.gameObject().name); }
    void OnTriggerExit2D(engine::Collider2D& o) override { Add('X', o.gameObject().name); }
    // Add must run first: it appends a fresh entry to both logs, and the two back() calls then
    // fill the collision into exactly those entries. The object is tested for null before its name
    // is read, and "?" stands in for the missing name.
    void OnCollisionEnter2D(engine::Collision2D& c) override {
        Add('C', c.gameObject() ? c.gameObject()->name : "?");
        log.back().collision = c;
        Kept()[gameObject().name].back().collision = c;
    }
    static void Bind(engine::ClassBinder<PhysicsTestRecorder>&) {}

private:
    // Writes the entry to the recorder's own log and a copy to the kept map. Tests use the first
    // while the component is alive and the second where the callback may have destroyed it. The
    // step number is read at the moment of the call, so a callback raised between steps carries
    // the number of the last step counted.
    void Add(char k, const std::string& other) {
        log.push_back({k, other, engine::Engine::Get().time().physicsSteps, {}});
        Kept()[gameObject().name].push_back(log.back());
    }
};
// Registration is what lets the scene JSON below create the component by its type name. The same
// holds for the mover and the actor.
ENGINE_REGISTER_COMPONENT(PhysicsTestRecorder);

// Moves its object by `step` every fixed update: 0 sets the transform, 1 calls MovePosition,
// 2 sets the rigidbody's velocity once at the start.
class PhysicsTestMover : public engine::Component {
public:
    int mode = 0;
    // Distance per fixed update in world units, not a speed. The default of 0.25 is what the enter
    // and exit steps in the trigger tests are worked out from.
    Vec2 step{0.25f, 0};

    void Start() override {
        // Turns the distance per step into a speed: 0.25 units in a step of 0.02 s is 12.5 units
        // per second. Mode 2 needs a Rigidbody2D on the same object, as the component is used
        // without a null check.
        if (mode == 2) gameObject().GetComponent<engine::Rigidbody2D>()->velocity(step / engine::Time::fixedDeltaTime());
    }
    void FixedUpdate() override {
        // Mode 0 starts from the world position of the transform. Mode 2 falls through both
        // branches below, because its velocity was set in Start and the body moves by itself.
        Vec2 p = transform().position().xy() + step;
        if (mode == 0) {
            transform().position(p);
        } else if (mode == 1) {
            auto* rb = gameObject().GetComponent<engine::Rigidbody2D>();
            // The target is counted from the body's own position, not from the transform, so each
            // update asks for exactly one step beyond where the body now is.
            rb->MovePosition(rb->position() + step);
        }
    }
    // Both fields are bound by name so that scene data can set them; PhysicsTrigger passes its
    // mode this way and leaves step at its default.
    static void Bind(engine::ClassBinder<PhysicsTestMover>& b) { b.field("mode", &PhysicsTestMover::mode).field("step", &PhysicsTestMover::step); }
};
ENGINE_REGISTER_COMPONENT(PhysicsTestMover);

// Does something drastic in its first OnTriggerEnter2D.
enum class PhysicsTestAction { DestroySelf, DestroyOther, DeactivateSelf, DeactivateOther, DisableOwnCollider, DisableOtherCollider, TeleportSelf };

// Carries out one chosen action from inside a trigger callback, which is when the engine is still
// busy telling both sides about the overlap. PhysicsLifetime puts it on either the zone or the
// mover.
class PhysicsTestActor : public engine::Component {
public:
    PhysicsTestAction action = PhysicsTestAction::DestroySelf;
    bool done = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        if (done) return;
        // Set before the action, not after it, so that another enter, even one raised while the
        // action is still running, does nothing. After DestroySelf the member should not be
        // touched again.
        done = true;
        switch (action) {
            case PhysicsTestAction::DestroySelf: engine::GameObject::Destroy(&gameObject()); break;
            case PhysicsTestAction::DestroyOther: engine::GameObject::Destroy(&other.gameObject()); break;
            case PhysicsTestAction::DeactivateSelf: gameObject().SetActive(false); break;
            case PhysicsTestAction::DeactivateOther: other.gameObject().SetActive(false); break;
            // Takes the object's collider through the base type, so it works for whatever shape
            // the actor's object carries.
            case PhysicsTestAction::DisableOwnCollider: gameObject().GetComponent<engine::Collider2D>()->enabled(false); break;
            case PhysicsTestAction::DisableOtherCollider: other.enabled(false); break;
            case PhysicsTestAction::TeleportSelf: transform().position({50, 50, 0}); break;
        }
    }
    // No field is bound, so the action cannot come from scene data. A test sets it on the
    // component after loading and before the first step.
    static void Bind(engine::ClassBinder<PhysicsTestActor>&) {}
};
ENGINE_REGISTER_COMPONENT(PhysicsTestActor);

namespace {

constexpr double kDt = 0.02;  // one fixed step per frame

class PhysicsFixture : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        // The names "Zone" and "Mover" come back in many tests. Without the clear, entries kept
        // from an earlier test in the same process would be added to the counts of
        // PhysicsLifetime.
        PhysicsTestRecorder::Kept().clear();
        cwtest::SceneFixture::SetUp();
    }
    engine::PhysicsModule& physics() { return *engine->GetModule<engine::PhysicsModule>(); }
    std::uint64_t steps() const { return engine->time().physicsSteps; }
    void Steps(int n) { StepFrames(n, kDt); }
};

// Builds the JSON of one scene object. Keys in extra replace whole values and are not merged: an
// extra "transform" drops the position given by pos, which is why callers that add a scale or
// rotation state the position again.
Json Obj(const std::string& name, Vec2 pos, Json components, Json extra = Json::object()) {
    Json o = {{"name", name}, {"transform", {{"position", {pos.x, pos.y}}}}, {"components", std::move(components)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
    return o;
}

std::string Scene(Json objects) {
    // A brace list with a single Json in it may arrive as that object itself or as an array of
    // one, depending on how the compiler reads the list. Wrapping a non-array here makes
    // Scene({Obj(...)}) mean the same in both cases.
    if (!objects.is_array()) objects = Json::array({objects});
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return doc.dump();
}

}  // namespace

// ---- gravity ----------------------------------------------------------------------------------

struct FallCase {
    const char* name;
    float gravityScale;
};

class PhysicsFall : public PhysicsFixture, public ::testing::WithParamInterface<FallCase> {};

// Checks the fall twice: against the exact sum of the integrator's steps and against the textbook
// parabola. At scale 1 the 50 steps give 9.81 * 0.0004 * 1275 = 5.003 units down, while the
// parabola gives 4.905.
TEST_P(PhysicsFall, FollowsGravityTimesScaleForOneSecond) {
    const float gs = GetParam().gravityScale;
    LoadScene(Scene({Obj("Body", {0, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", gs}}, {{"type", "BoxCollider2D"}}})}));
    std::uint64_t start = steps();
    Steps(50);
    const int n = static_cast<int>(steps() - start);
    // The parabola check below is written for a time of exactly 1 s, so a different number of
    // steps would make its result meaningless. The test stops here in that case.
    ASSERT_EQ(n, 50);
    const double dt = engine->time().fixedDeltaTime, g = 9.81;
    const double dy = Find("Body")->transform().position().y;
    // Box2D integrates velocity first (semi-implicit Euler): y_n = -gs g dt^2 n(n+1)/2, which is
    // within gs g t dt / 2 of the exact -gs g t^2 / 2.
    EXPECT_NEAR(dy, -gs * g * dt * dt * n * (n + 1) / 2, 1e-3);
    // The tolerance is the known gap between the two formulas, 9.81 * 0.02 / 2 = 0.098 at scale 1,
    // plus a little for float rounding. At scale 0 the gap vanishes and only the 1e-3 is left.
    EXPECT_NEAR(dy, -gs * 0.5 * g * 1.0, std::fabs(gs) * g * 1.0 * dt / 2 + 1e-3);
    EXPECT_NEAR(Get<engine::Rigidbody2D>("Body")->velocity().y, -gs * g * n * dt, 1e-3);
    EXPECT_FLOAT_EQ(Find("Body")->transform().position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsScales, PhysicsFall,
                         ::testing::Values(FallCase{"GravityScaleOne", 1}, FallCase{"GravityScaleMinusOne", -1},
                                           FallCase{"GravityScaleZero", 0}, FallCase{"GravityScaleTwoAndAHalf", 2.5f}),
                         cwtest::CaseName{});

TEST_F(PhysicsFixture, PhysicsGravityCanBeChangedAndParentedBodiesWriteWorldPositions) {
    // The parent is rotated 90 degrees and scaled 2: the child's local (1, 0) is world (10, 7).
    Json child = Obj("Child", {1, 0}, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}});
    // The transform in the extra argument replaces the one Obj made from its position argument, so
    // (10, 5) has to appear in both places to stay true.
    LoadScene(Scene({Obj("Parent", {10, 5}, Json::array(), {{"transform", {{"position", {10, 5}}, {"rotation", 90}, {"scale", 2}}}, {"children", {child}}})}));
    auto* c = Get<engine::BoxCollider2D>("Parent/Child");
    EXPECT_NEAR(c->area(), 4.0f, 1e-4f);  // a unit box at world scale 2
    engine::Physics2D::gravity({3, 0});
    EXPECT_FLOAT_EQ(engine::Physics2D::gravity().x, 3.0f);
    Steps(25);
    Vec2 p = Find("Parent/Child")->transform().position().xy();
    const double dt = engine->time().fixedDeltaTime;
    // 25 steps under a pull of 3 along x give 3 * 0.0004 * 325 = 0.39, so the child ends at x =
    // 10.39. A body position stored as if it were local would be turned and doubled by the parent
    // and miss both this and the y check.
    EXPECT_NEAR(p.x, 10 + 3 * dt * dt * 25 * 26 / 2, 1e-3);
    EXPECT_NEAR(p.y, 7, 1e-3);
    Rect b = c->bounds();
    EXPECT_NEAR(b.x + b.w / 2, p.x, 1e-3);
    EXPECT_NEAR(b.w, 2, 0.05);
}

// A box asleep on a floor that hangs under a stage: whatever moves a transform, the body itself,
// the floor's parent or the floor's scale, reaches the world at the next step; nothing moved
// leaves the sleeping box exactly where it was.
TEST_F(PhysicsFixture, TransformsChangedNearSleepingBodiesReachTheWorld) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int asleep;      // the box asleep after the step: 1, 0, or -1 for either
        float floorTop;  // world y of the floor's top after the change
    };
    // The lambdas look their objects up when they are called. The loop loads a new scene for each
    // case, so a pointer taken while building this table could not refer to the objects the case
    // works on. The floor tops follow from centre plus half height: -1 + 0.5, -4 - 1 + 0.5 and -1
    // + 1.5.
    const Case cases[] = {
        {"nothing", [] {}, 1, -0.5f},
        {"the body", [this] { Find("Box")->transform().position({3, 2, 0}); }, 0, -0.5f},
        {"the stage", [this] { Find("Stage")->transform().localPosition({0, -4, 0}); }, -1, -4.5f},
        {"the floor's scale", [this] { Find("Stage/Floor")->transform().localScale({1, 3, 1}); }, -1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json floor = Obj("Floor", {0, -1}, {{{"type", "BoxCollider2D"}, {"size", {10, 1}}}});
        LoadScene(Scene({Obj("Stage", {0, 0}, Json::array(), {{"children", {floor}}}),
                         Obj("Box", {0, 0}, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}})}));
        auto* box = Get<engine::Rigidbody2D>("Box");
        // The box starts in contact, with its bottom at the floor's top of -0.5, so 2 s are enough
        // for it to come to rest. The assertion after it matters: on a body that is still awake,
        // the cases would not test what they are meant to.
        Steps(100);
        ASSERT_TRUE(box->IsSleeping());
        const engine::Vec3 rest = Find("Box")->transform().position();
        c.change();
        // Read after the change and before the step, so it holds the moved position in the case
        // that moves the box and the resting one in the others.
        const engine::Vec3 moved = Find("Box")->transform().position();
        Steps(1);
        if (c.asleep >= 0) {
            EXPECT_EQ(box->IsSleeping(), c.asleep == 1);
        }
        // Reads the Box2D body directly. The transform already holds the new value by itself and
        // would not show whether the change reached the world.
        const b2Vec2 p = box->body()->GetPosition();
        EXPECT_NEAR(p.x, moved.x, 1e-3);
        if (c.asleep >= 0) {
            // One step of free fall from (3, 2) is only about 0.004 units, so 0.25 leaves ample
            // room while still telling the new place from the old one.
            EXPECT_NEAR(p.y, moved.y, 0.25);  // the grown floor pushes the box up instead
        }
        if (c.asleep == 1) {
            // An exact comparison on purpose: a sleeping body must not have its position written
            // back with even a rounding error.
            EXPECT_EQ(Find("Box")->transform().position().y, rest.y);
        }
        const Rect b = Get<engine::BoxCollider2D>("Stage/Floor")->bounds();
        EXPECT_NEAR(b.y + b.h, c.floorTop, 0.05);
    }
}

// ---- mass -------------------------------------------------------------------------------------

struct MassCase {
    const char* name;
    Json collider;
    float scale;
    float mass;
    Vec2 centre;          // expected local centre of mass
    float inertiaAtOrigin;  // expected rotational inertia about the body origin
};

class PhysicsMass : public PhysicsFixture, public ::testing::WithParamInterface<MassCase> {};

// Compares the masses with EXPECT_EQ, because a mass summed up from density times area would
// usually miss the given value by a rounding error. Nothing is stepped here: mass, centre and
// inertia must be right as soon as the scene is loaded.
TEST_P(PhysicsMass, IsExactlyTheGivenMassWhateverTheShapes) {
    const MassCase& mc = GetParam();
    Json body = Obj("Body", {0, 0}, {{{"type", "Rigidbody2D"}, {"mass", mc.mass}}, mc.collider},
                    {{"transform", {{"position", {0, 0}}, {"scale", mc.scale}}}});
    LoadScene(Scene({body}));
    engine::Physics2D::gravity({0, 0});
    auto* rb = Get<engine::Rigidbody2D>("Body");
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_EQ(rb->body()->GetMass(), mc.mass);
    EXPECT_EQ(rb->mass(), mc.mass);
    EXPECT_NEAR(rb->body()->GetLocalCenter().x, mc.centre.x, 1e-5);
    EXPECT_NEAR(rb->body()->GetLocalCenter().y, mc.centre.y, 1e-5);
    // Box2D's GetInertia is taken about the body's origin, not its centre of mass, so an
    // off-centre shape adds mass times distance squared. The tolerance is relative because the
    // expected values run from about 0.04 to 14.
    EXPECT_NEAR(rb->body()->GetInertia(), mc.inertiaAtOrigin, 1e-4 * mc.inertiaAtOrigin);
    // An impulse gives impulse / mass.
    rb->AddForce({3, 0}, engine::ForceMode2D::Impulse);
    // Read without a step in between, so the impulse must change the velocity at once. With mass
    // 0.25 the result is 3 / 0.25 = 12.
    EXPECT_NEAR(rb->velocity().x, 3 / mc.mass, 1e-5 * (3 / mc.mass));
    // A second collider leaves the mass alone; a new mass replaces it exactly.
    auto* extra = rb->gameObject().AddComponent<engine::CircleCollider2D>();
    // A circle of radius 5 covers about 78.5 square units, more than any shape in the table, so a
    // mass that followed the shapes would change visibly.
    extra->radius(5);
    EXPECT_EQ(rb->body()->GetMass(), mc.mass);
    rb->mass(1.75f);
    EXPECT_EQ(rb->body()->GetMass(), 1.75f);
}

// The inertias use the solid box formula m (w² + h²) / 12 and the solid disc formula m r² / 2. The
// scaled box is 3 x 0.5 doubled to 6 x 1, giving 0.25 * 37 / 12 = 0.77. The offset circle gives
// 0.25 about its own centre plus 2 * 1² for the shift, 2.25 in total.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsMass,
    ::testing::Values(
        MassCase{"Box1x1", {{"type", "BoxCollider2D"}, {"size", {1, 1}}}, 1, 0.25f, {0, 0}, 0.25f * 2 / 12},
        MassCase{"CircleR2", {{"type", "CircleCollider2D"}, {"radius", 2}}, 1, 7, {0, 0}, 0.5f * 7 * 4},
        // Dense, stretched and scaled: only the distribution counts (a 6 x 1 box).
        MassCase{"ScaledDenseBox", {{"type", "BoxCollider2D"}, {"size", {3, 0.5}}, {"density", 40}}, 2, 0.25f, {0, 0}, 0.25f * (36 + 1) / 12},
        // Off-centre circle: the centre stays where the shape puts it.
        MassCase{"OffsetCircle", {{"type", "CircleCollider2D"}, {"radius", 0.5}, {"offset", {1, 0}}}, 1, 2, {1, 0}, 0.5f * 2 * 0.25f + 2 * 1}),
    cwtest::CaseName{});

// ---- triggers ---------------------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    const char* moverBody;  // "Dynamic", "Kinematic" or "" (a static collider)
    int mode;               // PhysicsTestMover mode
    bool moverIsTrigger;
    const char* zoneBody;   // "" or "Kinematic"
    // The first step after loading counts as 1. The exit step is the first one without overlap, so
    // stays are due from enterStep up to exitStep - 1.
    std::uint64_t enterStep, exitStep;  // counted from the first step
};

class PhysicsTrigger : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

// The two touch while the centres are less than 1 + 0.25 apart. After step 7 the mover is at
// -1.35, after step 8 at -1.1, after step 17 at 1.15 and after step 18 at 1.4. The odd start of
// -3.1 keeps these positions at least 0.1 away from just touching, so rounding cannot shift a
// step.
TEST_P(PhysicsTrigger, OneEnterOneStayPerStepInsideOneExit) {
    const TriggerCase& tc = GetParam();
    // The mover (0.5 wide) slides from x = -3.1 in steps of 0.25 through the zone [-1, 1]: it
    // overlaps after steps 8..17.
    Json mover = {{{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", tc.moverIsTrigger}},
                  {{"type", "PhysicsTestMover"}, {"mode", tc.mode}},
                  {{"type", "PhysicsTestRecorder"}}};
    // An empty body name leaves out the Rigidbody2D altogether, which makes the collider static.
    if (std::string(tc.moverBody) != "") mover.push_back({{"type", "Rigidbody2D"}, {"bodyType", tc.moverBody}, {"gravityScale", 0}});
    // The zone's flag is the opposite of the mover's, so exactly one of the two is a trigger in
    // each row. That makes every contact a trigger overlap, and no collision callback may appear.
    Json zone = {{{"type", "BoxCollider2D"}, {"size", {2, 2}}, {"isTrigger", !tc.moverIsTrigger}}, {{"type", "PhysicsTestRecorder"}}};
    if (std::string(tc.zoneBody) != "") zone.push_back({{"type", "Rigidbody2D"}, {"bodyType", tc.zoneBody}});
    LoadScene(Scene({Obj("Zone", {0, 0}, zone), Obj("Mover", {-3.1f, 0}, mover)}));
    // The number the next step will have. Subtracting it and adding 1 turns recorded step numbers
    // into the 1-based counts of the table, whatever the counter stood at after loading.
    const std::uint64_t first = steps() + 1;
    // Runs beyond the latest exit in the table, step 19, so that a second enter or a late stay
    // would still be recorded.
    Steps(26);

    for (const char* who : {"Zone", "Mover"}) {
        SCOPED_TRACE(who);
        auto* rec = Get<PhysicsTestRecorder>(who);
        const std::string other = std::string(who) == "Zone" ? "Mover" : "Zone";
        ASSERT_EQ(rec->Count('E'), 1);
        ASSERT_EQ(rec->Count('X'), 1);
        EXPECT_EQ(rec->Count('E', other), 1);
        EXPECT_EQ(rec->Count('C'), 0);
        EXPECT_EQ(rec->Steps('E')[0] - first + 1, tc.enterStep);
        EXPECT_EQ(rec->Steps('X')[0] - first + 1, tc.exitStep);
        // A stay in every step from the enter up to the exit, and only then.
        std::vector<std::uint64_t> expected;
        // The step of the enter has a stay too, and the step of the exit has none. For 8 and 18
        // that makes the ten steps 8 to 17.
        for (std::uint64_t s = tc.enterStep; s < tc.exitStep; ++s) expected.push_back(first + s - 1);
        EXPECT_EQ(rec->Steps('S'), expected);
    }
    EXPECT_EQ(physics().contacts().pairCount(), 0u);
}

// Box2D by itself makes no contact between two bodies unless one is dynamic, so the kinematic and
// static rows ask more of the engine than Box2D gives. In the velocity row the overlapping
// position reached in step 8 is first seen at the start of step 9, which delays both numbers by
// one.
INSTANTIATE_TEST_SUITE_P(
    PhysicsMovers, PhysicsTrigger,
    ::testing::Values(TriggerCase{"KinematicByTransform", "Kinematic", 0, false, "", 8, 18},
                      TriggerCase{"KinematicByMovePosition", "Kinematic", 1, false, "", 8, 18},
                      TriggerCase{"DynamicByTransform", "Dynamic", 0, false, "", 8, 18},
                      // Box2D finds contacts at the start of a step, before it moves bodies.
                      TriggerCase{"DynamicByVelocity", "Dynamic", 2, false, "", 9, 19},
                      TriggerCase{"KinematicTriggerThroughStaticBox", "Kinematic", 0, true, "", 8, 18},
                      TriggerCase{"StaticColliderThroughKinematicZone", "", 0, false, "Kinematic", 8, 18}),
    cwtest::CaseName{});

// The collider sits on the child and the Rigidbody2D on the parent. Both objects must hear of the
// overlap, once each, while the zone is told of the child, because that is where the collider is.
TEST_F(PhysicsFixture, PhysicsCallbacksReachTheRigidbodyObjectToo) {
    Json child = Obj("Child", {0, 0}, {{{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}}, {{"type", "PhysicsTestRecorder"}}});
    LoadScene(Scene({Obj("Zone", {0, 0}, {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 2}}}, {{"type", "PhysicsTestRecorder"}}}),
                     Obj("Parent", {-3.1f, 0},
                         {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}, {{"type", "PhysicsTestMover"}}, {{"type", "PhysicsTestRecorder"}}},
                         {{"children", Json::array({child})}})}));
    auto* zoneCollider = Get<engine::BoxCollider2D>("Zone");
    auto* childCollider = Get<engine::BoxCollider2D>("Parent/Child");
    EXPECT_EQ(childCollider->attachedRigidbody(), Get<engine::Rigidbody2D>("Parent"));
    EXPECT_EQ(zoneCollider->attachedRigidbody(), nullptr);
    Steps(26);
    for (const char* who : {"Parent", "Parent/Child"}) {
        SCOPED_TRACE(who);
        auto* rec = Get<PhysicsTestRecorder>(who);
        EXPECT_EQ(rec->Count('E', "Zone"), 1);
        // The parent moves with the mover's defaults from -3.1, the same path as in
        // PhysicsTrigger, so the overlap lasts for steps 8 to 17.
        EXPECT_EQ(rec->Count('S', "Zone"), 10);
        EXPECT_EQ(rec->Count('X', "Zone"), 1);
    }
    EXPECT_EQ(Get<PhysicsTestRecorder>("Zone")->Count('E', "Child"), 1);
    EXPECT_EQ(Get<PhysicsTestRecorder>("Zone")->Count('X', "Child"), 1);
}

// Follows one overlap through the changes that end it and those that must not. Deactivating the
// object and switching off simulation give an exit; resizing, scaling and a new body type keep the
// pair.
TEST_F(PhysicsFixture, PhysicsTriggerDisabledColliderGivesExitToThePartner) {
    LoadScene(Scene({Obj("Zone", {0, 0}, {{{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 2}}, {{"type", "PhysicsTestRecorder"}}}),
                     Obj("Cookie", {0, 0},
                         {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "CircleCollider2D"}}, {{"type", "PhysicsTestRecorder"}}})}));
    Steps(3);
    auto* zone = Get<PhysicsTestRecorder>("Zone");
    EXPECT_EQ(zone->Count('E'), 1);
    // Three stays from three steps: the step that brings the enter brings the first stay too.
    EXPECT_EQ(zone->Count('S'), 3);
    Find("Cookie")->SetActive(false);
    EXPECT_EQ(zone->Count('X', "Cookie"), 1);  // at once, not at the next step
    Steps(2);
    EXPECT_EQ(zone->Count('S'), 3);
    Find("Cookie")->SetActive(true);
    Steps(1);
    // Coming back counts as a new overlap, so there is a second enter although the cookie never
    // moved.
    EXPECT_EQ(zone->Count('E'), 2);
    // Scaling or resizing rebuilds the shapes without an exit and enter.
    Find("Cookie")->transform().localScale({1.5f, 1.5f, 1});
    Get<engine::CircleCollider2D>("Zone")->radius(2.5f);
    Steps(3);
    EXPECT_EQ(zone->Count('E'), 2);
    EXPECT_EQ(zone->Count('X'), 1);
    // Simulated off leaves like a disable; a type change keeps the overlap.
    Get<engine::Rigidbody2D>("Cookie")->bodyType(engine::RigidbodyType2D::Kinematic);
    Steps(1);
    EXPECT_EQ(zone->Count('X'), 1);
    Get<engine::Rigidbody2D>("Cookie")->simulated(false);
    EXPECT_EQ(zone->Count('X'), 2);
    // The point lies inside both circles, but the cookie's body is out of the simulation, so the
    // zone is the only collider left to find.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.1f, 0}), Get<engine::CircleCollider2D>("Zone"));
}

// The cookie spans y from 0.65 to 1.15 and so straddles the zone's top edge at 1. Once the zone
// turns solid, the same overlap must end as a trigger and begin as a collision.
TEST_F(PhysicsFixture, PhysicsTriggerFlagChangeTurnsTheOverlapIntoACollision) {
    LoadScene(Scene({Obj("Zone", {0, 0}, {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 2}}}, {{"type", "PhysicsTestRecorder"}}}),
                     Obj("Cookie", {0, 0.9f}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}}})}));
    Steps(2);
    auto* zone = Get<PhysicsTestRecorder>("Zone");
    ASSERT_EQ(zone->Count('E'), 1);
    Get<engine::BoxCollider2D>("Zone")->isTrigger(false);
    EXPECT_EQ(zone->Count('X'), 0);  // held until the next step shows what is left
    Steps(1);
    EXPECT_EQ(zone->Count('X', "Cookie"), 1);
    EXPECT_EQ(zone->Count('C', "Cookie"), 1);
    // Still the two stays from before the change: the step that turns the overlap into a collision
    // adds none.
    EXPECT_EQ(zone->Count('S'), 2);
}

// ---- collisions -------------------------------------------------------------------------------

TEST_F(PhysicsFixture, PhysicsCollisionEnterBetweenFallingBoxAndFloor) {
    LoadScene(Scene({Obj("Floor", {0, -1}, {{{"type", "BoxCollider2D"}, {"size", {10, 1}}}, {{"type", "PhysicsTestRecorder"}}}),
                     Obj("Box", {0, 2}, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}, {{"type", "PhysicsTestRecorder"}}})}));
    // The box falls 2 units in about 0.64 s, or 32 steps. The rest of the 100 steps let it settle
    // and would show a second enter if resting contact were reported again.
    Steps(100);
    auto* box = Get<PhysicsTestRecorder>("Box");
    auto* floor = Get<PhysicsTestRecorder>("Floor");
    ASSERT_EQ(box->Count('C'), 1);
    ASSERT_EQ(floor->Count('C'), 1);
    EXPECT_EQ(box->Count('C', "Floor"), 1);
    EXPECT_EQ(floor->Count('C', "Box"), 1);
    EXPECT_EQ(box->Count('E') + box->Count('S') + box->Count('X'), 0);

    // Seen from the box: the floor pushes up, comes at it at the fall speed from 2 m.
    const engine::Collision2D& c = box->log[0].collision;
    // In a Collision2D the plain names mean the other side and the names starting with "other"
    // mean the receiver's own. The rigidbody is null here because the floor has none.
    EXPECT_EQ(c.collider, Get<engine::BoxCollider2D>("Floor"));
    EXPECT_EQ(c.otherCollider, Get<engine::BoxCollider2D>("Box"));
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, Get<engine::Rigidbody2D>("Box"));
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4);
    EXPECT_NEAR(c.contacts[0].point.y, -0.5, 0.1);
    // The velocity is that of the other side as seen by the receiver: 0 - (-6.26) = +6.26 for the
    // box. The tolerance of 0.6 covers about three steps of fall speed at 0.196 each.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81 * 2), 0.6);
    // Seen from the floor: the mirror image.
    const engine::Collision2D& f = floor->log[0].collision;
    EXPECT_EQ(f.collider, Get<engine::BoxCollider2D>("Box"));
    EXPECT_NEAR(f.contacts[0].normal.y, -1, 1e-4);
    EXPECT_NEAR(f.relativeVelocity.y, -c.relativeVelocity.y, 1e-5);
    // It rests on the floor.
    EXPECT_NEAR(Find("Box")->transform().position().y, 0, 0.05);
    EXPECT_NEAR(Get<engine::Rigidbody2D>("Box")->velocity().y, 0, 0.05);
}

// ---- layers -----------------------------------------------------------------------------------

class PhysicsLayers : public PhysicsFixture {
protected:
    // Writes the layer names and the ignored pairs to build.json and sets contentDir before the
    // base SetUp, so that the engine finds them when it comes up.
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        Json build = {{"scenes", Json::array()},
                      {"layers", {"Default", "Ghost", "Floor", "Other"}},
                      {"physics", Json::object()}};
        // A layer's number is its place in the list, so Floor is 2 and Other is 3. One pair is
        // given by names and the other by numbers, the higher first, to cover both spellings and
        // either order.
        build["physics"]["ignore"] = Json::array({Json::array({"Ghost", "Floor"}), Json::array({3, 2})});
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before anything reads it.
        std::ofstream(content->path() / "build.json") << build.dump();
        contentDir = content->path();
        PhysicsFixture::SetUp();
    }
    std::unique_ptr<cwtest::TempDir> content;
};

TEST_F(PhysicsLayers, IgnoredPairsPassThroughOthersCollide) {
    // Each box starts at y = 1 and comes to rest at 0 on the floor's top at -0.5. The layer is a
    // Json so that callers can pass either a name or a number.
    auto box = [](const char* name, float x, Json layer) {
        return Obj(name, {x, 1}, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}}, {{"type", "PhysicsTestRecorder"}}}, {{"layer", layer}});
    };
    LoadScene(Scene({Obj("Floor", {0, -1}, {{{"type", "BoxCollider2D"}, {"size", {20, 1}}}}, {{"layer", "Floor"}}),
                     Obj("Sensor", {8, 0.5f}, {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {3, 3}}}, {{"type", "PhysicsTestRecorder"}}},
                         {{"layer", "Floor"}}),
                     box("Solid", -2, "Default"), box("Ghost", 0, "Ghost"), box("Other", 2, 3), box("GhostInSensor", 7.3f, "Ghost"),
                     box("SolidInSensor", 8.7f, 0), box("Switch", -5, 0)}));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(1, 2));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(2, 3));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(0, 2));
    // In 1.2 s a box that nothing stops falls about 7 units and ends near -6, well below the limit
    // of -3.
    Steps(60);
    EXPECT_NEAR(Find("Solid")->transform().position().y, 0, 0.05);
    EXPECT_LT(Find("Ghost")->transform().position().y, -3);
    EXPECT_LT(Find("Other")->transform().position().y, -3);
    EXPECT_EQ(Get<PhysicsTestRecorder>("Solid")->Count('C', "Floor"), 1);
    EXPECT_EQ(Get<PhysicsTestRecorder>("Ghost")->Count('C'), 0);
    // The matrix holds for triggers as well.
    auto* sensor = Get<PhysicsTestRecorder>("Sensor");
    // Both boxes start inside the sensor, which spans x from 6.5 to 9.5, and they do not touch
    // each other. Only the layer decides which of them is reported.
    EXPECT_EQ(sensor->Count('E', "SolidInSensor"), 1);
    EXPECT_EQ(sensor->Count('E', "GhostInSensor"), 0);

    // An object moved to an ignored layer drops through.
    EXPECT_NEAR(Find("Switch")->transform().position().y, 0, 0.05);
    // The box is already lying on the floor, so the new layer has to end a contact that exists,
    // not just prevent a later one. In 40 steps it then falls about 3 units.
    Find("Switch")->layer = 1;
    Steps(40);
    EXPECT_LT(Find("Switch")->transform().position().y, -1.5);
    // At run time: the resting box falls through once its pair is ignored.
    engine::Physics2D::IgnoreLayerCollision(0, 2, true);
    Steps(40);
    EXPECT_LT(Find("Solid")->transform().position().y, -1.5);
}

TEST_F(PhysicsLayers, BrokenMatrixEntriesAreReportedAndSkipped) {
    std::vector<std::string> errors;
    Json bad = Json::object();
    // Entries 0 to 3 are each broken in a different way and entry 4 is good. The messages carry
    // the index of the entry, and layer numbers must lie in 0 to 31.
    bad["ignore"] = Json::array({Json::array({"Default", "Nope"}), Json::array({"Default"}), Json::array({0, 40}), "x",
                                 Json::array({"Default", "Other"})});
    bad["extra"] = 1;
    // The result is false as soon as something was wrong, but it does not mean that nothing was
    // applied.
    EXPECT_FALSE(physics().ApplyCollisionSettings(bad, errors));
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("unknown layer 'Nope'"), std::string::npos) << all;
    EXPECT_NE(all.find("ignore[1]"), std::string::npos) << all;
    EXPECT_NE(all.find("layer 40 is not in 0..31"), std::string::npos) << all;
    EXPECT_NE(all.find("ignore[3]"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown key 'extra'"), std::string::npos) << all;
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(0, 3));  // the good entry still applies
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(0, 1));
    errors.clear();
    // Settings that are not an object at all are refused as well.
    EXPECT_FALSE(physics().ApplyCollisionSettings(Json::array(), errors));
}

// ---- queries ----------------------------------------------------------------------------------

TEST_F(PhysicsFixture, PhysicsQueryOverlapPointFindsCollidersAndRespectsTheMask) {
    LoadScene(Scene({Obj("A", {0, 0}, {{{"type", "BoxCollider2D"}, {"size", {2, 2}}}}),
                     Obj("B", {0.5f, 0}, {{{"type", "CircleCollider2D"}, {"radius", 1}, {"isTrigger", true}}}, {{"layer", 3}}),
                     Obj("C", {5, 5}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "CircleCollider2D"}}})}));
    auto* a = Get<engine::BoxCollider2D>("A");
    auto* b = Get<engine::CircleCollider2D>("B");
    auto* c = Get<engine::CircleCollider2D>("C");
    using engine::Physics2D;
    struct Row {
        Vec2 point;
        // One bit per layer: 1 << 3 finds only colliders on layer 3, and 1 << 5 finds nothing
        // because no object is on that layer.
        int mask;
        std::vector<engine::Collider2D*> all;
    };
    const std::vector<Row> rows = {
        {{0.5f, 0}, Physics2D::AllLayers, {a, b}},
        {{0.5f, 0}, 1 << 3, {b}},
        {{0.5f, 0}, 1 << 0, {a}},
        {{0.5f, 0}, 1 << 5, {}},
        {{-0.9f, 0.9f}, Physics2D::AllLayers, {a}},  // in the box, outside the circle
        {{1.4f, 0}, Physics2D::AllLayers, {b}},
        {{5, 5.4f}, Physics2D::AllLayers, {c}},
        {{10, 10}, Physics2D::AllLayers, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "(" << r.point.x << ", " << r.point.y << ") mask " << r.mask);
        auto all = Physics2D::OverlapPointAll(r.point, r.mask);
        EXPECT_EQ(all.size(), r.all.size());
        // The order of the results is not fixed, so the test compares the size and looks for each
        // expected collider.
        for (auto* want : r.all) EXPECT_NE(std::find(all.begin(), all.end(), want), all.end());
        // With several colliders under the point any one of them is accepted; the query does not
        // promise which. With none it must return null.
        engine::Collider2D* one = Physics2D::OverlapPoint(r.point, r.mask);
        if (r.all.empty()) EXPECT_EQ(one, nullptr);
        else EXPECT_NE(std::find(r.all.begin(), r.all.end(), one), r.all.end());
    }
    EXPECT_TRUE(a->OverlapPoint({0.9f, -0.9f}));
    EXPECT_FALSE(b->OverlapPoint({-0.9f, 0.9f}));

    // Moved transforms count at once, without a step.
    Find("A")->transform().position({20, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 0}), a);
    // This point lies in A's old place and outside B, so a hit could only come from A's stale
    // shape.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0.9f}), nullptr);
    Rect box = a->bounds();
    EXPECT_NEAR(box.x, 19, 1e-4);
    EXPECT_NEAR(box.w, 2, 1e-4);
    // Disabled colliders and bodies out of the simulation are not found.
    b->enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), nullptr);
    Get<engine::Rigidbody2D>("C")->simulated(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5.4f}), nullptr);
}

// ---- generated and explicit outlines ----------------------------------------------------------

namespace {

// Draws an opaque disc on a transparent square, with the alpha either 255 or 0 and no soft edge.
// With size 100 and radius 40 the widest rows are opaque from x = 10 to 89, that is, 80 pixels.
std::shared_ptr<engine::Bitmap> Disc(int size, float radius) {
    auto img = std::make_shared<engine::Bitmap>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre to the picture's centre, which keeps the disc
            // symmetric for an even size.
            float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            uint8_t* p = img->at(x, y);
            p[0] = p[1] = p[2] = 200;
            p[3] = dx * dx + dy * dy <= radius * radius ? 255 : 0;
        }
    return img;
}

}  // namespace

struct OutlineCase {
    const char* name;
    float ppu;
    Vec2 pivot;
    float scale;
    // The test uses the same value for y, so a row's pivot must be equal on both axes.
    float discCentreX;  // world x of the disc's centre
    float worldRadius;
};

class PhysicsPolygon : public PhysicsFixture, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(PhysicsPolygon, GeneratedFromASpriteCoversTheDisc) {
    const OutlineCase& oc = GetParam();
    auto* sprite = engine->assets().Adopt(engine::Sprite::FromImage(Disc(100, 40), oc.ppu, oc.pivot, "disc"));
    engine::GameObject* obj = engine::GameObject::Create("Cookie");
    // The object is inactive while its parts are put on, so the collider already has its outline
    // when it first becomes active.
    obj->SetActive(false);
    obj->transform().localScale({oc.scale, oc.scale, 1});
    obj->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    auto* poly = obj->AddComponent<engine::PolygonCollider2D>();
    ASSERT_TRUE(poly->GenerateFromSprite());
    obj->SetActive(true);

    ASSERT_GT(poly->shapeCount(), 0);
    // Box2D polygons hold at most 8 vertices, so a round outline must be cut into several convex
    // pieces.
    for (auto& piece : poly->pieces()) EXPECT_LE(piece.size(), 8u);
    const float r = oc.worldRadius;
    const float disc = 3.14159265f * r * r;
    EXPECT_NEAR(poly->area(), disc, 0.04f * disc);
    Rect b = poly->bounds();
    EXPECT_NEAR(b.x + b.w / 2, oc.discCentreX, 0.02f * r);
    EXPECT_NEAR(b.y + b.h / 2, oc.discCentreX, 0.02f * r);
    EXPECT_NEAR(b.w, 2 * r, 0.04f * r);
    EXPECT_TRUE(poly->OverlapPoint({oc.discCentreX, oc.discCentreX}));
    EXPECT_TRUE(poly->OverlapPoint({oc.discCentreX + 0.9f * r, oc.discCentreX}));
    // Inside the sprite's square, outside the disc.
    EXPECT_FALSE(poly->OverlapPoint({oc.discCentreX + 0.8f * r, oc.discCentreX + 0.8f * r}));

    // A new picture at run time (a smaller disc) replaces the shapes.
    auto* small = engine->assets().Adopt(engine::Sprite::FromImage(Disc(100, 20), oc.ppu, oc.pivot, "small"));
    ASSERT_TRUE(poly->GenerateFromSprite(*small));
    // Half the radius gives a quarter of the area. Had the new shapes been added to the old ones,
    // the total would be 1.25 discs.
    EXPECT_NEAR(poly->area(), disc / 4, 0.06f * disc / 4);
}

// World sizes are pixels divided by ppu, times the scale. The disc's 40 px are 0.4 units at 100
// ppu and 0.8 at 50 ppu. With the pivot in the corner the disc's centre lies 50 / 50 = 1 unit from
// the object.
INSTANTIATE_TEST_SUITE_P(PhysicsSprites, PhysicsPolygon,
                         ::testing::Values(OutlineCase{"CentredPivot", 100, {0.5f, 0.5f}, 1, 0, 0.4f},
                                           OutlineCase{"CornerPivotHalfDensity", 50, {0, 0}, 1, 1, 0.8f},
                                           OutlineCase{"ScaledObject", 100, {0.5f, 0.5f}, 2, 0, 0.8f}),
                         cwtest::CaseName{});

TEST_F(PhysicsFixture, PhysicsPolygonConcavePointsFromSceneData) {
    // An L of three unit squares, given clockwise.
    LoadScene(Scene({Obj("L", {0, 0}, {{{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}}}})}));
    auto* poly = Get<engine::PolygonCollider2D>("L");
    EXPECT_NEAR(poly->area(), 3, 1e-4);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch
    // Setting the path just after the last one adds it. The triangle has area 0.5, which brings
    // the total to 3.5.
    poly->SetPath(1, {{5, 5}, {6, 5}, {6, 6}});
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_NEAR(poly->area(), 3.5f, 1e-4);
    // Dropping the paths must take their shapes along, leaving a collider without any.
    poly->pathCount(0);
    EXPECT_EQ(poly->shapeCount(), 0);
}

TEST_F(PhysicsFixture, PhysicsLoadRejectsBrokenColliderData) {
    struct Row {
        Json component;
        // A piece of text that must occur somewhere in the joined load errors. It names the bad
        // field, value or type, so an unrelated error does not pass the row.
        const char* message;
    };
    const std::vector<Row> rows = {
        {{{"type", "CircleCollider2D"}, {"radius", -1}}, "radius"},
        {{{"type", "BoxCollider2D"}, {"size", {-1, 2}}}, "size"},
        {{{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 1}}}}, "at least 3 points"},
        {{{"type", "PolygonCollider2D"}, {"generateFromSprite", true}, {"alphaThreshold", 0}}, "alphaThreshold"},
        {{{"type", "Rigidbody2D"}, {"mass", 0}}, "mass"},
        {{{"type", "Rigidbody2D"}, {"bodyType", "Floating"}}, "Floating"},
        {{{"type", "Collider2D"}}, "is a base"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.component.dump());
        auto errors = LoadSceneErrors(Scene({Obj("X", {0, 0}, {r.component})}));
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(r.message), std::string::npos) << all;
    }
}

// ---- lifetimes during callbacks ---------------------------------------------------------------

struct LifetimeCase {
    const char* name;
    PhysicsTestAction action;
    // The partner is the other of the two. The expected counts below are per role, not per object,
    // so the same columns serve both arrangements.
    bool actorIsZone;  // which of the two carries the actor
    int actorEnters, actorExits;
    int partnerExits;
    bool partnerEntersExact;  // the partner's own enter is skipped when the actor acts on it first
};

class PhysicsLifetime : public PhysicsFixture, public ::testing::WithParamInterface<LifetimeCase> {};

// Both objects start at the origin, so the enter comes in the first steps and the action runs
// right away. The mover is kinematic and stays put, so an exit can only come from the action.
TEST_P(PhysicsLifetime, CallbacksMayDestroyDeactivateAndMove) {
    const LifetimeCase& lc = GetParam();
    Json zone = {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 2}}}, {{"type", "PhysicsTestRecorder"}}};
    Json mover = {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}, {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}}, {{"type", "PhysicsTestRecorder"}}};
    (lc.actorIsZone ? zone : mover).push_back({{"type", "PhysicsTestActor"}});
    LoadScene(Scene({Obj("Zone", {0, 0}, zone), Obj("Mover", {0, 0}, mover)}));
    const std::string actor = lc.actorIsZone ? "Zone" : "Mover", partner = lc.actorIsZone ? "Mover" : "Zone";
    Get<PhysicsTestActor>(actor)->action = lc.action;
    Steps(6);
    // The logs outlive a destroyed recorder.
    const auto& actorLog = PhysicsTestRecorder::Kept()[actor];
    const auto& partnerLog = PhysicsTestRecorder::Kept()[partner];
    auto count = [](const std::vector<PhysicsTestRecorder::Entry>& log, char k) {
        int n = 0;
        for (auto& e : log) n += e.kind == k;
        return n;
    };
    EXPECT_EQ(count(actorLog, 'E'), lc.actorEnters);
    EXPECT_EQ(count(actorLog, 'X'), lc.actorExits);
    EXPECT_EQ(count(partnerLog, 'X'), lc.partnerExits);
    if (lc.partnerEntersExact) EXPECT_EQ(count(partnerLog, 'E'), 1);
    else EXPECT_LE(count(partnerLog, 'E'), 1);
    // Whatever a callback does, each side hears of an overlap before it hears it end.
    for (const auto* log : {&actorLog, &partnerLog}) {
        auto enter = std::find_if(log->begin(), log->end(), [](auto& e) { return e.kind == 'E'; });
        auto exit = std::find_if(log->begin(), log->end(), [](auto& e) { return e.kind == 'X'; });
        // Passes when there is no exit at all; otherwise an enter must exist and come before it.
        EXPECT_TRUE(exit == log->end() || (enter != log->end() && enter < exit));
    }
    // None of the actions leaves the two overlapping, so a pair that is still listed would be a
    // leftover of a destroyed, disabled or moved collider.
    EXPECT_EQ(physics().contacts().pairCount(), 0u);
    // The world still runs.
    Steps(3);
}

// An object that was destroyed or deactivated does not hear its own exit, while the side that
// remains does. Disabling only a collider, or moving away, leaves both objects active, so both
// sides get one exit.
INSTANTIATE_TEST_SUITE_P(
    PhysicsActions, PhysicsLifetime,
    ::testing::Values(LifetimeCase{"DestroySelf", PhysicsTestAction::DestroySelf, false, 1, 0, 1, true},
                      LifetimeCase{"DestroyOther", PhysicsTestAction::DestroyOther, false, 1, 1, 0, false},
                      LifetimeCase{"DeactivateSelf", PhysicsTestAction::DeactivateSelf, false, 1, 0, 1, true},
                      LifetimeCase{"DeactivateOther", PhysicsTestAction::DeactivateOther, false, 1, 1, 0, false},
                      LifetimeCase{"DisableOwnCollider", PhysicsTestAction::DisableOwnCollider, false, 1, 1, 1, true},
                      LifetimeCase{"DisableOtherCollider", PhysicsTestAction::DisableOtherCollider, false, 1, 1, 1, true},
                      LifetimeCase{"TeleportSelf", PhysicsTestAction::TeleportSelf, false, 1, 1, 1, true},
                      LifetimeCase{"ZoneDestroysSelf", PhysicsTestAction::DestroySelf, true, 1, 0, 1, true},
                      LifetimeCase{"ZoneDeactivatesSelf", PhysicsTestAction::DeactivateSelf, true, 1, 0, 1, true},
                      LifetimeCase{"ZoneDisablesOwnCollider", PhysicsTestAction::DisableOwnCollider, true, 1, 1, 1, true},
                      LifetimeCase{"ZoneDeactivatesOther", PhysicsTestAction::DeactivateOther, true, 1, 1, 0, false}),
    cwtest::CaseName{});

// The zone outlives the scene and the cookie does not. Although the overlap ends, the zone must
// get no exit, and its stays must remain at the two from before the change.
TEST_F(PhysicsFixture, PhysicsLifetimeSceneChangeGivesNoCallbacks) {
    const std::string scene = Scene({Obj("Zone", {0, 0}, {{{"type", "BoxCollider2D"}, {"isTrigger", true}}, {{"type", "PhysicsTestRecorder"}}}),
                                     Obj("Cookie", {0, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}}})});
    LoadScene(scene);
    Steps(2);
    auto* kept = Get<PhysicsTestRecorder>("Zone");
    // Has to come before the next LoadScene, which would otherwise take the zone away with the old
    // scene and leave the pointer dangling.
    engine->KeepAcrossScenes(Find("Zone"));
    LoadScene(Scene({Obj("Other", {5, 5}, {{{"type", "BoxCollider2D"}}})}));
    EXPECT_EQ(kept->Count('X'), 0);
    EXPECT_EQ(physics().contacts().pairCount(), 0u);
    Steps(2);
    EXPECT_EQ(kept->Count('S'), 2);
}

// ---- convex splitting -------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::vector<Vec2> polygon;
    float area;      // expected total; 0: no pieces
    int maxPieces;   // an upper bound on the count
};

class PhysicsConvexSplit : public ::testing::TestWithParam<SplitCase> {};

// Checks properties and not exact pieces, so the splitting may choose other cuts as long as each
// piece is convex, has 3 to 8 corners and the areas add up.
TEST_P(PhysicsConvexSplit, PiecesAreConvexSmallAndCoverThePolygon) {
    const SplitCase& sc = GetParam();
    auto pieces = engine::SplitConvex(sc.polygon, 8);
    if (sc.area == 0) {
        EXPECT_TRUE(pieces.empty());
        return;
    }
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(static_cast<int>(pieces.size()), sc.maxPieces);
    float total = 0;
    for (auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), 8u);
        for (std::size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
            // The cross product of two neighbouring edges, with the indices wrapping round the
            // end. Strictly above zero means a left turn at each corner, so clockwise pieces,
            // repeated points and corners on a straight line fail.
            EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0) << "not convex counter-clockwise";
        }
        // SignedArea2 returns twice the area, hence the half. It is positive for counter-clockwise
        // pieces, so a flipped one would lower the total.
        total += engine::SignedArea2(p) / 2;
    }
    EXPECT_NEAR(total, sc.area, 1e-4f * std::max(1.0f, sc.area));
}

namespace {
std::vector<Vec2> RegularPolygon(int n, float r) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) p.push_back({r * std::cos(6.2831853f * i / n), r * std::sin(6.2831853f * i / n)});
    return p;
}
// The polygon is n triangles around the centre, each with area r² sin(2π / n) / 2. For 20 corners
// and radius 1 that is 3.09.
float RegularArea(int n, float r) { return 0.5f * n * r * r * std::sin(6.2831853f / n); }
}  // namespace

// The comb is a 5 x 3 block less two notches of 1 x 2, so 15 - 4 = 11. The 20-gon needs at least
// three pieces, as a piece of 8 corners covers 6 of its 18 triangles, and the row allows four. The
// bow tie crosses itself, so its expected area is that of its hull, the 2 x 2 square.
INSTANTIATE_TEST_SUITE_P(
    PhysicsPolygons, PhysicsConvexSplit,
    ::testing::Values(SplitCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
                      SplitCase{"SquareWithRepeatsAndCollinear", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1},
                      SplitCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 2},
                      SplitCase{"Comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11, 6},
                      SplitCase{"ConvexTwentyGon", RegularPolygon(20, 1), RegularArea(20, 1), 4},
                      SplitCase{"BowTieFallsBackToHull", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 4, 1},
                      SplitCase{"Collinear", {{0, 0}, {1, 1}, {2, 2}}, 0, 0},
                      SplitCase{"TwoPoints", {{0, 0}, {1, 1}}, 0, 0},
                      SplitCase{"NotFinite", {{0, 0}, {1, 0}, {NAN, 1}}, 0, 0}),
    cwtest::CaseName{});
