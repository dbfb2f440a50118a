// Input state, dispatch between the interface and the world, canvas mapping and raycast order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// Counts the mouse callbacks an object receives, so a test can tell which object got a press and
// how often. Bind is empty because a scene sets none of the counters.
class InputTest_MouseProbe : public cw::Component {
public:
    int downs = 0, drags = 0, ups = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseDrag() override { ++drags; }
    void OnMouseUp() override { ++ups; }
    static void Bind(cw::ClassBinder<InputTest_MouseProbe>&) {}
};
ENGINE_REGISTER_COMPONENT(InputTest_MouseProbe);

// Reads the key state from gameplay code, once per frame.
class InputTest_KeyProbe : public cw::Component {
public:
    // One entry is added to each list per Update, so the same index in all three describes the
    // same frame.
    std::vector<bool> held, down, up;
    void Update() override {
        held.push_back(cw::Input::GetKey(cw::Key::Space));
        down.push_back(cw::Input::GetKeyDown(cw::Key::Space));
        up.push_back(cw::Input::GetKeyUp(cw::Key::Space));
    }
    static void Bind(cw::ClassBinder<InputTest_KeyProbe>&) {}
};
ENGINE_REGISTER_COMPONENT(InputTest_KeyProbe);

// Picks among known objects within a radius of the world point, like a collider query would.
cw::WorldPicker RadiusPicker(std::vector<cw::GameObject*> objects, float radius) {
    // Both values are captured by copy because the picker is called long after RadiusPicker has
    // returned. The object pointers are not owned.
    return [objects, radius](cw::Vec2 p) {
        std::vector<cw::GameObject*> under;
        for (auto* o : objects)
            if ((o->transform().position().xy() - p).Length() <= radius) under.push_back(o);
        // Every object in reach is collected first, with a distance equal to the radius counting
        // as a hit; PickTopmost then settles overlaps and gives null when nothing was in reach.
        return cw::PickTopmost(under);
    };
}

// Camera at the origin (72 pixels a unit at 720 lines), a crate at the centre, a barrel three
// units right, a button over the crate.
const char* kWorldAndButton = R"({"objects":[
  {"name":"Camera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"Crate","components":[{"type":"InputTest_MouseProbe"}]},
  {"name":"Barrel","transform":{"position":[3,0,0]},"components":[{"type":"InputTest_MouseProbe"}]},
  {"name":"Keys","components":[{"type":"InputTest_KeyProbe"}]},
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Button","rect":{"size":[200,100]},"components":[{"type":"Image"},{"type":"Button"}]}
  ]}
]})";

// Holds the world shared by most of the tests. The aliases below it give each area its own suite
// name in the test output while using this same class.
class InputFixture : public cwtest::SceneFixture {
protected:
    cw::InputModule& module() { return *engine->GetModule<cw::InputModule>(); }
    void LoadWorld() {
        LoadScene(kWorldAndButton);
        // Must follow LoadScene, since Find has to return the loaded objects. The picker knows
        // only the crate and the barrel, so a press can reach no other world object.
        module().SetWorldPicker(RadiusPicker({Find("Crate"), Find("Barrel")}, 0.5f));
        StepFrames(1);
    }
    const cw::Vec2 centre{640, 360};
    // The camera shows 10 units over 720 lines, which is 72 pixels a unit, so the barrel at x 3 is
    // 216 pixels right of the centre, at x 856.
    const cw::Vec2 barrelPoint{640 + 3 * 72, 360};
};

using InputKeys = InputFixture;
using InputPointer = InputFixture;
using InputDispatch = InputFixture;
using InputWorld = InputFixture;
using InputCanvas = InputFixture;
using InputRaycast = InputFixture;

// The driver's KeyDown and KeyUp each run a frame, so the lists get five entries: the press, two
// frames held, the release and one idle frame. The release frame already reads as not held, which
// makes held true three times, down true only at index 0 and up true only at index 3.
TEST_F(InputKeys, HeldAcrossFramesDownAndUpOnlyOnTheirFrame) {
    LoadWorld();
    auto* probe = Get<InputTest_KeyProbe>("Keys");
    // LoadWorld has already stepped a frame, and its sample would shift every index below.
    probe->held.clear();
    probe->down.clear();
    probe->up.clear();
    cwtest::InputDriver input(*engine);
    input.KeyDown(cw::Key::Space);
    EXPECT_TRUE(cw::Input::GetKey(cw::Key::Space));
    EXPECT_TRUE(cw::Input::GetKeyDown(cw::Key::Space));
    input.Frame(2);
    input.KeyUp(cw::Key::Space);
    input.Frame();
    EXPECT_EQ(probe->held, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(probe->down, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(probe->up, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_FALSE(cw::Input::GetKey(cw::Key::Enter));
}

TEST_F(InputKeys, RepeatedKeyDownIsNotANewPressAndSameFrameTapShowsBoth) {
    LoadWorld();
    cwtest::InputDriver input(*engine);
    input.KeyDown(cw::Key::Enter);
    input.KeyDown(cw::Key::Enter);  // a key repeat while held
    EXPECT_TRUE(cw::Input::GetKey(cw::Key::Enter));
    // The second KeyDown ran another frame while the key was still held, so the key stays held but
    // the press edge is gone.
    EXPECT_FALSE(cw::Input::GetKeyDown(cw::Key::Enter));
    input.KeyUp(cw::Key::Enter);
    // Down and up within one frame.
    cwtest::InputDriver::Queue(cw::InputEvent::Type::KeyDown, {}, cw::Key::Tab);
    // Queue only stores the event, unlike the driver's own calls, so both changes land in the one
    // frame run next. Both edges must then be visible although the key ends that frame up.
    cwtest::InputDriver::Queue(cw::InputEvent::Type::KeyUp, {}, cw::Key::Tab);
    input.Frame();
    EXPECT_TRUE(cw::Input::GetKeyDown(cw::Key::Tab));
    EXPECT_TRUE(cw::Input::GetKeyUp(cw::Key::Tab));
    EXPECT_FALSE(cw::Input::GetKey(cw::Key::Tab));
}

TEST_F(InputKeys, EnginesDoNotShareState) {
    cwtest::InputDriver input(*engine);
    input.KeyDown(cw::Key::Space);
    ASSERT_TRUE(cw::Input::GetKey(cw::Key::Space));
    {
        cw::EngineOptions o;
        o.contentDir = contentDir;
        cw::Engine other(o);
        // Input's queries are static. Once this engine has ticked they answer from its state,
        // where Space was never pressed, although the fixture's engine still holds it.
        other.Tick(1.0 / 60);
        EXPECT_FALSE(cw::Input::GetKey(cw::Key::Space));
        // The queue call names no engine: the event goes to the engine that ticks next, here the
        // inner one.
        cwtest::InputDriver::Queue(cw::InputEvent::Type::KeyDown, {}, cw::Key::Escape);
        other.Tick(1.0 / 60);
        EXPECT_TRUE(cw::Input::GetKey(cw::Key::Escape));
    }
    // A frame of the fixture's engine makes the queries answer for it again. Space is still held
    // there, and Escape was taken by the other engine.
    input.Frame();
    EXPECT_TRUE(cw::Input::GetKey(cw::Key::Space));
    EXPECT_FALSE(cw::Input::GetKey(cw::Key::Escape));
}

// A shortcut read from gameplay code: counts the frames on which its letter went down.
class InputTest_LetterProbe : public cw::Component {
public:
    // Bound as a scene field, so this is only the default; the test's scene replaces it with
    // "adz".
    std::string letters = "ad";
    std::string seen;
    void Update() override {
        // Letters pressed in the same frame are added in the order of this string, not in the
        // order they were pressed.
        for (char c : letters)
            if (cw::Input::GetKeyDown(cw::LetterKey(c))) seen += c;
    }
    static void Bind(cw::ClassBinder<InputTest_LetterProbe>& b) { b.field("letters", &InputTest_LetterProbe::letters); }
};
ENGINE_REGISTER_COMPONENT(InputTest_LetterProbe);

TEST_F(InputKeys, LetterKeysAreKeysLikeAnyOther) {
    EXPECT_EQ(cw::LetterKey('a'), cw::Key::A);
    EXPECT_EQ(cw::LetterKey('A'), cw::Key::A);
    EXPECT_EQ(cw::LetterKey('z'), cw::Key::Z);
    // Anything that is not a letter, digits included, maps to None instead of to a neighbouring
    // key.
    EXPECT_EQ(cw::LetterKey('1'), cw::Key::None);
    EXPECT_EQ(cw::LetterKey('['), cw::Key::None);
    LoadScene(R"({"objects":[{"name":"Probe","components":[{"type":"InputTest_LetterProbe","letters":"adz"}]}]})");
    StepFrames(1);
    auto* probe = Get<InputTest_LetterProbe>("Probe");
    cwtest::InputDriver input(*engine);
    input.Tap(cw::Key::A);     // down on one frame, up on the next
    input.KeyDown(cw::Key::D);
    input.KeyDown(cw::Key::D);  // a repeat: no second press
    input.Frame(2);
    input.Tap(cw::Key::B);     // not a shortcut of the probe
    input.Tap(cw::Key::Z);
    // Each letter appears once: the repeated D adds nothing and B is not in the probe's letters. D
    // is never released, so it is the only one of the three still held.
    EXPECT_EQ(probe->seen, "adz");
    EXPECT_TRUE(cw::Input::GetKey(cw::Key::D));
    EXPECT_FALSE(cw::Input::GetKey(cw::Key::A));
    EXPECT_FALSE(cw::Input::GetKey(cw::Key::Z));
}

TEST_F(InputPointer, ButtonStateAndPosition) {
    LoadWorld();
    cwtest::InputDriver input(*engine);
    cwtest::InputDriver::Queue(cw::InputEvent::Type::PointerDown, {10, 20});
    EXPECT_FALSE(cw::Input::GetMouseButton()) << "queued events wait for the next frame";
    input.Frame();
    EXPECT_TRUE(cw::Input::GetMouseButton());
    EXPECT_TRUE(cw::Input::GetMouseButtonDown());
    EXPECT_EQ(cw::Input::mousePosition(), (cw::Vec2{10, 20}));
    // Move runs a frame of its own, which ends the press edge while the button itself stays held.
    input.Move({30, 40});
    EXPECT_TRUE(cw::Input::GetMouseButton());
    EXPECT_FALSE(cw::Input::GetMouseButtonDown());
    EXPECT_EQ(cw::Input::mousePosition(), (cw::Vec2{30, 40}));
    input.Release({50, 60});
    EXPECT_FALSE(cw::Input::GetMouseButton());
    EXPECT_TRUE(cw::Input::GetMouseButtonUp());
    EXPECT_EQ(cw::Input::mousePosition(), (cw::Vec2{50, 60}));
    input.Frame();
    EXPECT_FALSE(cw::Input::GetMouseButtonUp());
}

TEST_F(InputDispatch, PressOverButtonGoesOnlyToTheButton) {
    LoadWorld();
    auto* crate = Get<InputTest_MouseProbe>("Crate");
    int clicks = 0;
    Get<cw::Button>("Canvas/Button")->onClick.AddListener([&] { ++clicks; });
    cwtest::InputDriver input(*engine);
    input.Click(centre);
    EXPECT_EQ(clicks, 1);
    // The interface is asked first and keeps the whole press, so the crate sees neither the press
    // nor the release, although it lies under the same point.
    EXPECT_EQ(crate->downs, 0);
    EXPECT_EQ(crate->ups, 0);
    EXPECT_TRUE(cw::EventSystem::IsPointerOverUI());
    // With the button hidden the same press reaches the crate.
    Find("Canvas/Button")->SetActive(false);
    input.Click(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(crate->downs, 1);
    EXPECT_EQ(crate->ups, 1);
    EXPECT_FALSE(cw::EventSystem::IsPointerOverUI());
}

TEST_F(InputDispatch, NonInteractableButtonStillTakesThePress) {
    LoadWorld();
    auto* crate = Get<InputTest_MouseProbe>("Crate");
    auto* button = Get<cw::Button>("Canvas/Button");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable(false);
    cwtest::InputDriver input(*engine);
    input.Click(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(crate->downs, 0);
    // Clicking works again with the same listener, so the first click was lost to the flag alone.
    // Taking the press and acting on it are separate: a disabled button still shields the world
    // behind it.
    button->interactable(true);
    input.Click(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputDispatch, DefaultPickerServesEnginesWithoutTheirOwn) {
    LoadWorld();
    // An empty picker removes the one LoadWorld set, so this engine falls back to the default. The
    // canvas is hidden next because its button would otherwise take the press.
    module().SetWorldPicker({});
    Find("Canvas")->SetActive(false);
    auto* crate = Get<InputTest_MouseProbe>("Crate");
    cwtest::InputDriver input(*engine);
    input.Click(centre);
    EXPECT_EQ(crate->downs, 0);  // the crate has no collider for the physics picker
    // The default is shared by all engines in the process, so it is kept here and put back before
    // the check. The temporary picker points at this scene's crate and must not stay in place
    // after the test.
    auto previous = cw::Input::defaultWorldPicker();
    cw::Input::SetDefaultWorldPicker(RadiusPicker({Find("Crate")}, 0.5f));
    input.Click(centre);
    cw::Input::SetDefaultWorldPicker(previous);  // later tests keep the physics picker
    EXPECT_EQ(crate->downs, 1);
}

// The object under the press owns the pointer until release. The press frame gives no drag, three
// still frames give three, and the move off the crate gives a fourth. The release goes to the
// crate too, without a further drag, even though the pointer is over the barrel by then.
TEST_F(InputWorld, PressDragEveryFrameReleaseToThePressedObject) {
    LoadWorld();
    Find("Canvas")->SetActive(false);
    auto* crate = Get<InputTest_MouseProbe>("Crate");
    auto* barrel = Get<InputTest_MouseProbe>("Barrel");
    cwtest::InputDriver input(*engine);
    input.Press(centre);
    EXPECT_EQ(crate->downs, 1);
    EXPECT_EQ(crate->drags, 0);
    input.Frame(3);  // held still
    EXPECT_EQ(crate->drags, 3);
    input.Move(barrelPoint);
    EXPECT_EQ(crate->drags, 4);
    input.Release(barrelPoint);
    EXPECT_EQ(crate->ups, 1);
    EXPECT_EQ(crate->drags, 4);
    EXPECT_EQ(barrel->downs + barrel->drags + barrel->ups, 0);
    input.Frame(2);
    EXPECT_EQ(crate->drags, 4);
    EXPECT_EQ(crate->downs, 1);
    // Nothing under the pointer: no object gets anything.
    input.Click({100, 100});
    // The point (100, 100) is world (-7.5, 3.6), far outside the 0.5 radius of both objects, so
    // the count stays at the one press made earlier.
    EXPECT_EQ(crate->downs + barrel->downs, 1);
}

TEST_F(InputWorld, PressedObjectHiddenOrDestroyedWhileHeldGetsNothingMore) {
    LoadWorld();
    Find("Canvas")->SetActive(false);
    auto* crate = Get<InputTest_MouseProbe>("Crate");
    cwtest::InputDriver input(*engine);
    input.Press(centre);
    input.Frame();
    ASSERT_EQ(crate->drags, 1);
    // Hiding ends the press for good: the following frames give no drag and the release gives no
    // up, so drags stays at 1.
    Find("Crate")->SetActive(false);
    input.Frame(2);
    input.Release(centre);
    EXPECT_EQ(crate->drags, 1);
    EXPECT_EQ(crate->ups, 0);

    Find("Crate")->SetActive(true);
    input.Press(centre);
    // Confirms that the shown crate can be pressed again and is being tracked; without this the
    // null check after the destruction would prove nothing.
    ASSERT_EQ(module().worldPressTarget(), Find("Crate"));
    cw::GameObject::Destroy(Find("Crate"));
    input.Frame(2);
    EXPECT_EQ(module().worldPressTarget(), nullptr);
    input.Release(centre);
    EXPECT_EQ(Find("Crate"), nullptr);
}

TEST_F(InputWorld, PickTopmostOrdersBySortingOrderThenZThenSceneOrder) {
    LoadScene(R"({"objects":[
      {"name":"A","components":[{"type":"SpriteRenderer","sortingOrder":1}]},
      {"name":"B","components":[{"type":"SpriteRenderer","sortingOrder":3}]},
      {"name":"NearZ","transform":{"position":[0,0,-2]},"components":[{"type":"SpriteRenderer","sortingOrder":1}]},
      {"name":"Parent","components":[{"type":"SpriteRenderer","sortingOrder":3}],"children":[{"name":"Child"}]},
      {"name":"Bare"},
      {"name":"Late","components":[{"type":"SpriteRenderer","sortingOrder":1}]}
    ]})");
    struct Case {
        std::vector<std::string> candidates;
        std::string expected;
    };
    // A higher sortingOrder wins, so B with 3 beats A with 1. At equal order the smaller z wins,
    // so NearZ at -2 beats A at 0. At equal z the later object in the scene wins, so Late beats A.
    // Bare has no renderer on itself or a parent and loses to A, but is still picked when alone.
    // Swapped pairs show that the order of the candidates does not matter.
    const Case cases[] = {
        {{"A", "B"}, "B"},
        {{"B", "A"}, "B"},
        {{"A", "NearZ"}, "NearZ"},
        {{"NearZ", "A"}, "NearZ"},
        {{"A", "Late"}, "Late"},
        {{"Late", "A"}, "Late"},
        {{"B", "Parent/Child"}, "Parent/Child"},  // the child takes its parent's order, later in scene
        {{"Parent/Child", "Parent"}, "Parent/Child"},
        {{"Bare", "A"}, "A"},
        {{"Bare"}, "Bare"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<cw::GameObject*> list;
        for (auto& n : c.candidates) list.push_back(Find(n));
        // A null entry in every list checks that nulls are skipped. In the empty case it is the
        // only entry, and the result must be null, compared below as an empty path.
        list.push_back(nullptr);
        cw::GameObject* got = cw::PickTopmost(list);
        EXPECT_EQ(got ? got->path() : std::string(), c.expected) << "first candidate " << (c.candidates.empty() ? "-" : c.candidates[0]);
    }
}

TEST_F(InputCanvas, ScreenToCanvasMapping) {
    struct Case {
        int w, h;
        cw::Vec2 screen, canvas;
    };
    // Screen y runs down and canvas y runs up from the bottom. The scale is the height over 1080
    // and the canvas is centred sideways. At 1280x720 it is 2/3, so (640, 360) gives (960, 540).
    // At 2560x1080 it is 1 with 320 pixels spare on each side, so screen x 0 gives -320,
    // unclamped. At 1920x1440 it is 4/3 and the sides are cut, so screen x 0 gives 240.
    const Case cases[] = {
        {1280, 720, {0, 720}, {0, 0}},
        {1280, 720, {1280, 0}, {1920, 1080}},
        {1280, 720, {640, 360}, {960, 540}},
        {2560, 1080, {320, 1080}, {0, 0}},
        {2560, 1080, {2240, 0}, {1920, 1080}},
        {2560, 1080, {0, 540}, {-320, 540}},
        {1920, 1440, {0, 1440}, {240, 0}},
    };
    for (const Case& c : cases) {
        cw::Vec2 got = cw::CanvasMapping::ScreenToCanvas(c.screen, c.w, c.h);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3) << c.w << "x" << c.h;
        // The same pairs are run backwards, so the two mappings must be exact inverses, bars and
        // cut sides included.
        cw::Vec2 back = cw::CanvasMapping::CanvasToScreen(c.canvas, c.w, c.h);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
}

// A 200x100 button at canvas (100..300, 100..200), clicked at screen points.
void ExpectClicks(cwtest::InputDriver& input, cw::Button* button,
                  const std::vector<std::pair<cw::Vec2, int>>& points) {
    for (auto& [p, expected] : points) {
        int clicks = 0;
        auto token = button->onClick.AddListener([&] { ++clicks; });
        input.Click(p);
        // The counter belongs to this pass of the loop and the listener holds a reference to it,
        // so the listener must go before the next point is clicked.
        button->onClick.RemoveListener(token);
        EXPECT_EQ(clicks, expected) << "at " << p.x << "," << p.y;
    }
}

// With anchor and pivot at 0 the position is that of the button's lower left corner. Off centre
// like this, a flipped y or a wrong scale would make the clicks miss.
const char* kCornerButton = R"({"objects":[
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Button","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[100,100],"size":[200,100]},
     "components":[{"type":"Image"},{"type":"Button"}]}
  ]}
]})";

// Canvas y 100..200 becomes 720 - 133.3 to 720 - 66.7 on screen. The last point, x 200, maps to
// canvas x 300, the button's right edge, and still counts as a hit.
TEST_F(InputCanvas, ClicksMapAt1280x720) {
    LoadScene(kCornerButton);
    cwtest::InputDriver input(*engine);
    auto* button = Get<cw::Button>("Canvas/Button");
    // Scale 2/3: the button spans x 66.7..200, y 586.7..653.3 on screen.
    ExpectClicks(input, button, {{{133, 620}, 1}, {{70, 590}, 1}, {{198, 650}, 1}, {{60, 620}, 0},
                                        {{205, 620}, 0}, {{133, 580}, 0}, {{133, 660}, 0}, {{200, 620}, 1}});
}

TEST_F(InputCanvas, ClicksMapAt2560x1080WithSideBars) {
    // The height matches the canvas, so only the sideways shift is tested: canvas x 100 lands at
    // 420. The point at x 200 lies in the left bar, at canvas x -120, and must miss.
    cw::Screen::SetSize(2560, 1080);
    LoadScene(kCornerButton);
    cwtest::InputDriver input(*engine);
    auto* button = Get<cw::Button>("Canvas/Button");
    // Scale 1 and 320 pixels of bar at the left: x 420..620, y 880..980.
    ExpectClicks(input, button, {{{520, 930}, 1}, {{425, 885}, 1}, {{615, 975}, 1},
                                        {{200, 930}, 0}, {{415, 930}, 0}, {{625, 930}, 0}, {{520, 875}, 0}});
}

// Regions along the canvas's bottom strip (y 0..200), probed at y = 100.
const char* kLayers = R"({"objects":[
  {"name":"High","rect":{"stretch":true},"components":[{"type":"Canvas","sortingOrder":5}],"children":[
    {"name":"Overlay","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1500,0],"size":[100,200]},"components":[{"type":"Image"}]}
  ]},
  {"name":"Low","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Floor","rect":{"anchor":[0,0],"pivot":[0,0],"size":[1920,200]},"components":[{"type":"Image"}]},
    {"name":"Back","rect":{"anchor":[0,0],"pivot":[0,0],"size":[400,200]},"components":[{"type":"Image"}]},
    {"name":"Front","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[200,0],"size":[400,200]},"components":[{"type":"Image"}],
     "children":[{"name":"Child","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[50,0],"size":[50,200]},"components":[{"type":"Image"}]}]},
    {"name":"Ghost","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[700,0],"size":[100,200]},
     "components":[{"type":"CanvasGroup","blocksRaycasts":false}],
     "children":[{"name":"Inner","rect":{"stretch":true},"components":[{"type":"Image"}]}]},
    {"name":"NoTarget","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[900,0],"size":[100,200]},"components":[{"type":"Image","raycastTarget":false}]},
    {"name":"Hidden","active":false,"rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1100,0],"size":[100,200]},"components":[{"type":"Image"}]},
    {"name":"Disabled","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1300,0],"size":[100,200]},"components":[{"type":"Image","enabled":false}]},
    {"name":"Label","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[1700,0],"size":[100,200]},"components":[{"type":"Text","text":"hi"}]}
  ]}
]})";

TEST_F(InputRaycast, TopmostTargetOrder) {
    LoadScene(kLayers);
    struct Case {
        float canvasX;
        std::string expected;
    };
    // At 220 Front covers Back as the later sibling, and at 275 Child covers its parent Front. The
    // points 750, 950, 1150 and 1350 hit a group that does not block, an image that is no target,
    // a hidden object and a disabled image, so each falls through to Floor. So does 1750, over a
    // text. Overlay wins at 1550 through its canvas's order of 5.
    const Case cases[] = {
        {100, "Low/Back"},     {220, "Low/Front"},  {275, "Low/Front/Child"}, {500, "Low/Front"},
        {750, "Low/Floor"},    {950, "Low/Floor"},  {1150, "Low/Floor"},      {1350, "Low/Floor"},
        {1550, "High/Overlay"}, {1750, "Low/Floor"}, {1850, "Low/Floor"},
    };
    for (const Case& c : cases) {
        // The cases are in canvas units, but Raycast takes a screen point, hence the conversion.
        cw::Graphic* g = cw::EventSystem::Raycast(cw::CanvasMapping::CanvasToScreen({c.canvasX, 100}));
        EXPECT_EQ(g ? g->gameObject().path() : std::string(), c.expected) << "canvas x " << c.canvasX;
    }
    // Canvas y 300 is above the strip. Both canvases stretch over this point but carry no image of
    // their own, so a canvas alone catches nothing.
    EXPECT_EQ(cw::EventSystem::Raycast(cw::CanvasMapping::CanvasToScreen({100, 300})), nullptr);
    // Turning the group's blocking back on makes its image the target.
    Get<cw::CanvasGroup>("Low/Ghost")->blocksRaycasts = true;
    // Canvas x 750 lies in Ghost's 700..800, which Inner fills; the same point gave Floor above.
    cw::Graphic* g = cw::EventSystem::Raycast(cw::CanvasMapping::CanvasToScreen({750, 100}));
    EXPECT_EQ(g ? g->gameObject().path() : std::string(), "Low/Ghost/Inner");
    // A higher order wins over scene order; equal orders go to the later canvas.
    Get<cw::Canvas>("High")->sortingOrder = 0;
    g = cw::EventSystem::Raycast(cw::CanvasMapping::CanvasToScreen({1550, 100}));
    // High now ties with Low, which comes later in the scene, so Low's full-width Floor covers
    // Overlay at the point where Overlay won before.
    EXPECT_EQ(g ? g->gameObject().path() : std::string(), "Low/Floor");
}

}  // namespace
