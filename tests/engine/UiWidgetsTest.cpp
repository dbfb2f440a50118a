// The widgets driven through queued input: buttons, toggles, dropdowns, input fields, scroll
// views and drag handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/InputDriver.h"
#include "tests/support/HitCounter.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// Loads small JSON scenes, feeds pointer, key and text input into the running engine, and checks
// the state and events the widgets report. A test starts with Load, which builds the scene and
// then the input driver, so widget pointers are fetched after it. Listeners record events into
// locals or a counter component, which lets the tests check order and number as well as final
// state. Pointer positions are screen pixels with y down, while rects are canvas units with y up;
// at 1280x720 one pixel is 1.5 units. The probe below counts the pointer and drag callbacks it
// receives.
class UiWidgetsTest_DragProbe : public cw::Component,
                                public cw::IPointerDownHandler,
                                public cw::IPointerUpHandler,
                                public cw::IPointerClickHandler,
                                public cw::IBeginDragHandler,
                                public cw::IDragHandler,
                                public cw::IEndDragHandler {
public:
    int downs = 0, ups = 0, clicks = 0, begins = 0, drags = 0, ends = 0;
    // Copies, because the handlers only get a reference for the length of the call and the tests
    // read the data after the input has run. The last field is overwritten by each drag, so it
    // ends up holding the final one.
    cw::PointerEventData begin, last, end;
    void OnPointerDown(const cw::PointerEventData&) override { ++downs; }
    void OnPointerUp(const cw::PointerEventData&) override { ++ups; }
    void OnPointerClick(const cw::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(const cw::PointerEventData& e) override {
        ++begins;
        begin = e;
    }
    void OnDrag(const cw::PointerEventData& e) override {
        ++drags;
        last = e;
    }
    void OnEndDrag(const cw::PointerEventData& e) override {
        ++ends;
        end = e;
    }
    static void Bind(cw::ClassBinder<UiWidgetsTest_DragProbe>&) {}
};
// The drag tests name this type as a string in their scene JSON, so it has to be registered. Bind
// is empty because those scenes set no fields on it.
ENGINE_REGISTER_COMPONENT(UiWidgetsTest_DragProbe);

class UiFixture : public cwtest::SceneFixture {
protected:
    // Both arguments are pasted into the JSON as they are. The canvasChildren text is a
    // comma-separated list with no comma at the end, while extraRoots goes in front of the Canvas
    // object and must end with a comma unless it is empty.
    void Load(const std::string& canvasChildren, const std::string& extraRoots = "") {
        LoadScene(R"({"objects":[)" + extraRoots + R"({"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[)" +
                  canvasChildren + "]}]}");
        // The driver is made from the engine once the scene is loaded, and one frame runs before
        // the test gets control.
        input = std::make_unique<cwtest::InputDriver>(*engine);
        input->Frame();
    }
    // Gives a point that can be passed straight to Press or Click. The path must exist, since the
    // result of Find is dereferenced. Ask again after anything has moved: the point is computed at
    // the time of the call.
    cw::Vec2 At(const std::string& path) { return cwtest::InputDriver::CentreOf(*Find(path)); }
    // Null until Load has run, and replaced by each further Load.
    std::unique_ptr<cwtest::InputDriver> input;
};

// Compares channel by channel with a small tolerance, because tinted colours come from float
// products such as 0.5 * 0.78. The label tells apart the many checks in one test.
void ExpectColor(cw::Color got, cw::Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-4) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4) << what;
}

// ---- buttons ----------------------------------------------------------------------------------

// A 200x100 button at the canvas centre: screen x 573..707, y 327..393 at 1280x720.
const char* kButton = R"(
  {"name":"Group","rect":{"stretch":true},"components":[{"type":"CanvasGroup"}],"children":[
    {"name":"Button","rect":{"size":[200,100]},"components":[{"type":"Image","color":[0.5,0.5,1,1]},
      {"type":"Button","onClick":[{"target":"Counter#HitCounter","method":"Hit"}]}]}]})";
// Ends with a comma because it is passed as extraRoots, ahead of the Canvas object. The button's
// onClick entry refers to this object by name, so the two strings have to agree.
const char* kCounter = R"({"name":"Counter","components":[{"type":"HitCounter"}]},)";

using UiWidgetsButton = UiFixture;

TEST_F(UiWidgetsButton, ClickNeedsPressAndReleaseOverTheButton) {
    Load(kButton, kCounter);
    auto* counter = Get<HitCounter>("Counter");
    // The points in and in2 lie within the button's 573..707 by 327..393 pixels. The point out is
    // 33 pixels past its right edge and out2 is clear of it on both axes.
    const cw::Vec2 in{640, 360}, in2{600, 340}, out{740, 360}, out2{800, 200};
    // One pointer gesture: press, go through the moves in order, release. With no moves, the
    // pointer jumps from press to release in one step.
    struct Case {
        const char* name;
        cw::Vec2 press;
        std::vector<cw::Vec2> moves;
        cw::Vec2 release;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", in, {}, in, 1},
        {"moving inside", in, {in2}, in2, 1},
        {"press inside, release outside", in, {}, out, 0},
        {"press inside, move out, release outside", in, {out, out2}, out2, 0},
        {"press outside, release inside", out, {}, in, 0},
        {"press outside, move in, release inside", out, {in}, in, 0},
        {"out and back in", in, {out, out2, in2}, in2, 1},
    };
    // The rows share one scene and one button, so each ends with a release and leaves no press
    // held for the next.
    for (const Case& c : cases) {
        // The counter component lives as long as the scene, so without this reset a row would also
        // count the clicks of the rows before it.
        counter->hits = 0;
        input->Press(c.press);
        for (auto m : c.moves) input->Move(m);
        input->Release(c.release);
        EXPECT_EQ(counter->hits, c.clicks) << c.name;
    }
}

// Turns the button off in one way at a time and undoes each before trying the next, so a missing
// click has a single cause. The counter is not reset: it must stay 0 throughout and reach exactly
// 1 at the end.
TEST_F(UiWidgetsButton, NonInteractableAndHiddenButtonsDoNotClick) {
    Load(kButton, kCounter);
    auto* counter = Get<HitCounter>("Counter");
    auto* button = Get<cw::Button>("Canvas/Group/Button");
    const cw::Vec2 in{640, 360};
    button->interactable(false);
    input->Click(in);
    EXPECT_EQ(counter->hits, 0) << "interactable false";
    button->interactable(true);
    // The group sits on the parent object, so this checks that the button obeys a setting above it
    // while its own flag is true.
    Get<cw::CanvasGroup>("Canvas/Group")->interactable = false;
    input->Click(in);
    EXPECT_EQ(counter->hits, 0) << "canvas group not interactable";
    Get<cw::CanvasGroup>("Canvas/Group")->interactable = true;
    Find("Canvas/Group/Button")->SetActive(false);
    input->Click(in);
    EXPECT_EQ(counter->hits, 0) << "inactive";
    Find("Canvas/Group/Button")->SetActive(true);
    // The press lands while the button is still active. Only the release comes after hiding, so a
    // press that has already begun must not turn into a click.
    input->Press(in);
    Find("Canvas/Group/Button")->SetActive(false);
    input->Release(in);
    EXPECT_EQ(counter->hits, 0) << "hidden between press and release";
    Find("Canvas/Group/Button")->SetActive(true);
    button->enabled(false);
    input->Click(in);
    EXPECT_EQ(counter->hits, 0) << "button component disabled";
    button->enabled(true);
    input->Click(in);
    EXPECT_EQ(counter->hits, 1) << "all restored";
}

TEST_F(UiWidgetsButton, TintFollowsPressAndInteractableAndKeepsTheBaseColour) {
    Load(kButton, kCounter);
    auto* button = Get<cw::Button>("Canvas/Group/Button");
    auto* image = Get<cw::Image>("Canvas/Group/Button");
    // The tint multiplies the base colour. Pressed scales the colour channels by 0.78, giving 0.5
    // * 0.78 = 0.39 and 1 * 0.78 = 0.78. Disabled does the same and also halves the alpha.
    const cw::Color base{0.5f, 0.5f, 1, 1}, pressed{0.39f, 0.39f, 0.78f, 1}, disabled{0.39f, 0.39f, 0.78f, 0.5f};
    // The scene data names no target graphic, so the button must have picked the Image on its own
    // object. The colour checks below rely on that.
    ASSERT_EQ(button->targetGraphic, image);
    input->Press({640, 360});
    ExpectColor(image->color, pressed, "pressed");
    // The press is still held here; the tint depends on the pointer being over the button as well,
    // and comes back when it returns.
    input->Move({740, 360});
    ExpectColor(image->color, base, "pressed, pointer outside");
    input->Move({650, 360});
    ExpectColor(image->color, pressed, "back inside");
    input->Release({650, 360});
    ExpectColor(image->color, base, "released");
    // The button's own setter changes the tint at once, with no frame in between.
    button->interactable(false);
    ExpectColor(image->color, disabled, "not interactable");
    button->interactable(true);
    ExpectColor(image->color, base, "interactable again");
    Get<cw::CanvasGroup>("Canvas/Group")->interactable = false;
    // The group's flag is a plain field that tells nobody when it is written. The button picks the
    // change up during a frame, so the colour is checked after one.
    input->Frame();
    ExpectColor(image->color, disabled, "group not interactable");
    Get<cw::CanvasGroup>("Canvas/Group")->interactable = true;
    input->Frame();
    ExpectColor(image->color, base, "group interactable again");
    // Written while no tint is applied. The next tint must start from this colour and not from the
    // one loaded with the scene: 1 * 0.78 = 0.78 red, alpha 0.5.
    image->color = {1, 0, 0, 1};  // set by something else: the new base
    button->interactable(false);
    ExpectColor(image->color, {0.78f, 0, 0, 0.5f}, "new base, disabled");
}

// ---- toggles ----------------------------------------------------------------------------------

const char* kToggles = R"(
  {"name":"Toggle","rect":{"anchoredPosition":[-600,0],"size":[80,80]},
   "components":[{"type":"Image"},{"type":"Toggle","graphic":"Canvas/Toggle/Check"}],
   "children":[{"name":"Check","rect":{"stretch":true},"components":[{"type":"Image"}]}]},
  {"name":"Options","rect":{"size":[600,100]},"components":[{"type":"ToggleGroup"}],"children":[
    {"name":"A","rect":{"anchoredPosition":[-200,0],"size":[80,80]},"components":[{"type":"Image"},{"type":"Toggle","isOn":true,"group":"Canvas/Options"}]},
    {"name":"B","rect":{"size":[80,80]},"components":[{"type":"Image"},{"type":"Toggle","group":"Canvas/Options"}]},
    {"name":"C","rect":{"anchoredPosition":[200,0],"size":[80,80]},"components":[{"type":"Image"},{"type":"Toggle","group":"Canvas/Options"}]}]})";

using UiWidgetsToggle = UiFixture;

TEST_F(UiWidgetsToggle, ClickFlipsAndNotifiesWithoutNotifyDoesNot) {
    Load(kToggles);
    auto* t = Get<cw::Toggle>("Canvas/Toggle");
    std::vector<bool> events;
    t->onValueChanged.AddListener([&](bool v) { events.push_back(v); });
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(Find("Canvas/Toggle/Check")->activeSelf()) << "the checkmark starts hidden";
    ClickOn("Canvas/Toggle");
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Find("Canvas/Toggle/Check")->activeSelf());
    ClickOn("Canvas/Toggle");  // now pressed through the checkmark
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    // Skips the event only; the checkmark must still follow the new value. The listener therefore
    // stays at two events from here on.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Find("Canvas/Toggle/Check")->activeSelf());
    t->isOn(true);  // no change
    EXPECT_EQ(events.size(), 2u);
    t->interactable(false);
    ClickOn("Canvas/Toggle");
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(events.size(), 2u);
}

// Checks the group rule for clicks and for changes made in code: turning one toggle on turns the
// previous one off, and the last one on can't be turned off until allowSwitchOff is set.
TEST_F(UiWidgetsToggle, GroupKeepsOneOn) {
    Load(kToggles);
    auto* a = Get<cw::Toggle>("Canvas/Options/A");
    auto* b = Get<cw::Toggle>("Canvas/Options/B");
    auto* c = Get<cw::Toggle>("Canvas/Options/C");
    auto* group = Get<cw::ToggleGroup>("Canvas/Options");
    std::vector<std::string> events;
    // The listener outlives the loop, so it takes its own copy of the name and refers only to the
    // events vector by reference.
    for (auto [name, t] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}})
        t->onValueChanged.AddListener([&events, n = std::string(name)](bool v) { events.push_back(n + (v ? "+" : "-")); });
    ASSERT_EQ(group->toggles().size(), 3u);
    ClickOn("Canvas/Options/B");
    // The order matters: the toggle that goes off reports before the one that comes on. A is on in
    // the scene data, so it is the one to give way.
    EXPECT_EQ(events, (std::vector<std::string>{"A-", "B+"}));
    EXPECT_EQ(group->ActiveToggle(), b);
    ClickOn("Canvas/Options/B");
    EXPECT_TRUE(b->isOn()) << "the last one on stays on";
    EXPECT_EQ(events.size(), 2u);
    // Set from code instead of by a click, and the group still switches B off first.
    c->isOn(true);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"A-", "B+", "B-", "C+"}));
    group->allowSwitchOff = true;
    ClickOn("Canvas/Options/C");
    EXPECT_FALSE(c->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiWidgetsToggle, GroupFixesSceneDataWithSeveralOn) {
    std::string twoOn = kToggles;
    // Finds the first toggle whose type is directly followed by its group. That is B, as A has
    // isOn in between. The 17 characters replaced are the type entry with its opening brace and
    // comma, so the group key stays. A and B are then both on, and A, the earlier one, wins.
    // Changing the layout of kToggles breaks this search.
    twoOn.replace(twoOn.find(R"({"type":"Toggle","group")"), 17, R"({"type":"Toggle","isOn":true,)");
    Load(twoOn);
    EXPECT_TRUE(Get<cw::Toggle>("Canvas/Options/A")->isOn());
    EXPECT_FALSE(Get<cw::Toggle>("Canvas/Options/B")->isOn());
}

// ---- dropdowns --------------------------------------------------------------------------------

const char* kDropdowns = R"(
  {"name":"Other","rect":{"anchoredPosition":[-700,400],"size":[200,100]},"components":[{"type":"Image"},{"type":"Button"}]},
  {"name":"Size","rect":{"size":[300,60]},
   "components":[{"type":"Image"},{"type":"Dropdown","options":["Small","Medium","Large"],"value":1,"captionText":"Canvas/Size/Label"}],
   "children":[{"name":"Label","rect":{"stretch":true},"components":[{"type":"Text"}]}]},
  {"name":"Low","rect":{"anchoredPosition":[0,-480],"size":[300,60]},
   "components":[{"type":"Image"},{"type":"Dropdown","options":["One","Two","Three"]}]})";

using UiWidgetsDropdown = UiFixture;

// Follows one choice from opening the list to the caption, then sets the value from code. The
// scene starts at value 1, which is why the caption reads Medium before any input.
TEST_F(UiWidgetsDropdown, OpenSelectRaisesIndexAndUpdatesCaption) {
    Load(kDropdowns);
    auto* dd = Get<cw::Dropdown>("Canvas/Size");
    auto* caption = Get<cw::Text>("Canvas/Size/Label");
    std::vector<int> events;
    dd->onValueChanged.AddListener([&](int v) { events.push_back(v); });
    EXPECT_EQ(caption->text(), "Medium");
    ClickOn("Canvas/Size");
    ASSERT_TRUE(dd->isShown());
    // This pointer is good only while the list is shown. Choosing an item closes the list and
    // destroys its objects.
    cw::GameObject* list = dd->list();
    ASSERT_EQ(list->children().size(), 3u);
    std::vector<std::string> labels;
    for (auto& item : list->children()) labels.push_back(item->FindChild("Text")->GetComponent<cw::Text>()->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"Small", "Medium", "Large"}));
    // Below the dropdown, as wide as it.
    cw::Rect box = Find("Canvas/Size")->rectTransform()->WorldRect();
    cw::Rect first = list->children()[0]->rectTransform()->WorldRect();
    // Canvas y grows upward, so y + h is the top edge of the first item, and it has to meet the
    // bottom edge of the dropdown.
    EXPECT_NEAR(first.y + first.h, box.y, 1e-3);
    EXPECT_NEAR(first.w, box.w, 1e-3);

    ClickOn(list->children()[2].get());
    EXPECT_EQ(events, (std::vector<int>{2}));
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text(), "Large");
    EXPECT_FALSE(dd->isShown());
    // The list and its blocker are looked up directly under the canvas, not under the dropdown
    // that opened them.
    EXPECT_EQ(Find("Canvas/Dropdown List"), nullptr) << "destroyed at the end of the frame";
    EXPECT_EQ(Find("Canvas/Dropdown Blocker"), nullptr);

    dd->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text(), "Small");
    // There are three options, so 7 becomes the last index, 2. The value was 0 just before, which
    // makes this a real change and raises the second event; the silent set to 0 raised none.
    dd->value(7);  // clamped
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(events, (std::vector<int>{2, 2}));
}

TEST_F(UiWidgetsDropdown, ClickOutsideClosesWithoutReachingWhatIsBehind) {
    Load(kDropdowns);
    auto* dd = Get<cw::Dropdown>("Canvas/Size");
    int otherClicks = 0, changes = 0;
    Get<cw::Button>("Canvas/Other")->onClick.AddListener([&] { ++otherClicks; });
    dd->onValueChanged.AddListener([&](int) { ++changes; });
    ClickOn("Canvas/Size");
    ASSERT_TRUE(dd->isShown());
    // While the list is open, a blocker object takes this click. It closes the list, and the
    // button at that spot gets nothing.
    ClickOn("Canvas/Other");
    EXPECT_FALSE(dd->isShown());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dd->value(), 1);
    ClickOn("Canvas/Other");
    EXPECT_EQ(otherClicks, 1) << "closed: the button works again";
}

// Low is centred 480 units below the canvas centre and is 60 high, so only 30 units of a 1080-high
// canvas remain beneath it, too few for the list.
TEST_F(UiWidgetsDropdown, OpensUpwardWithoutRoomBelowAndClosesWhenHidden) {
    Load(kDropdowns);
    auto* dd = Get<cw::Dropdown>("Canvas/Low");
    ClickOn("Canvas/Low");
    ASSERT_TRUE(dd->isShown());
    cw::Rect box = Find("Canvas/Low")->rectTransform()->WorldRect();
    cw::Rect last = dd->list()->children()[2]->rectTransform()->WorldRect();
    // The items keep their top-to-bottom order when the list opens upward, so it is the last one
    // whose bottom edge rests on the dropdown's top edge.
    EXPECT_NEAR(last.y, box.y + box.h, 1e-3);
    Find("Canvas/Low")->SetActive(false);
    // Hiding the dropdown closes the list at once, but its objects go at the end of a frame, hence
    // the frame before the lookup.
    EXPECT_FALSE(dd->isShown());
    input->Frame();
    EXPECT_EQ(Find("Canvas/Dropdown List"), nullptr);
}

// ---- input fields -----------------------------------------------------------------------------

const char* kField = R"(
  {"name":"Field","rect":{"size":[400,80]},
   "components":[{"type":"Image"},{"type":"InputField","textComponent":"Canvas/Field/Text","placeholder":"Canvas/Field/Placeholder"}],
   "children":[{"name":"Placeholder","rect":{"stretch":true},"components":[{"type":"Text","text":"Name..."}]},
               {"name":"Text","rect":{"stretch":true},"components":[{"type":"Text"}]}]},
  {"name":"Elsewhere","rect":{"anchoredPosition":[0,-300],"size":[200,100]},"components":[{"type":"Image"},{"type":"Button"}]})";

using UiWidgetsInputField = UiFixture;

TEST_F(UiWidgetsInputField, ContentTypesAndLimitFilterTypedText) {
    Load(kField);
    auto* f = Get<cw::InputField>("Canvas/Field");
    // The strings in typed are sent one after another, so the filter also has to judge a character
    // against text already in the field. A limit of 0 means no limit, and a limit counts letters,
    // not bytes: three Cyrillic letters pass a limit of 3 although they take 6 bytes.
    struct Case {
        cw::ContentType type;
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    using CT = cw::ContentType;
    // A minus is kept only at the start, and a number takes one decimal separator, with a comma
    // stored as a point. So -1.5.2,3 keeps its first point, drops the second point and the comma,
    // and ends as -1.523.
    const Case cases[] = {
        {CT::Standard, 0, {"Hello, ", "мир!"}, "Hello, мир!"},
        {CT::Standard, 0, {"a\tb\nc\x7f"}, "abc"},
        {CT::Standard, 0, {"a\xC3", "b"}, "ab"},  // a broken sequence is dropped
        {CT::IntegerNumber, 0, {"1", "2", "a", "3"}, "123"},
        {CT::IntegerNumber, 0, {"-5-"}, "-5"},
        {CT::IntegerNumber, 0, {"4", "-", "2", "x", "."}, "42"},
        {CT::DecimalNumber, 0, {"-1.5.2,3"}, "-1.523"},
        {CT::DecimalNumber, 0, {"3", ",", "14"}, "3.14"},
        {CT::Standard, 3, {"абвг"}, "абв"},
        {CT::IntegerNumber, 2, {"12345"}, "12"},
    };
    for (const Case& c : cases) {
        // The rows reuse one field. Type and limit are set and the text is cleared while it has no
        // focus, and the click on Elsewhere at the end of a row ends the edit so that the next row
        // starts the same way.
        f->contentType = c.type;
        f->characterLimit = c.limit;
        f->SetTextWithoutNotify("");
        ClickOn("Canvas/Field");
        ASSERT_TRUE(f->isFocused());
        for (auto& t : c.typed) input->Type(t);
        EXPECT_EQ(f->text(), c.expected) << c.expected;
        EXPECT_EQ(Get<cw::Text>("Canvas/Field/Text")->text(), c.expected);
        ClickOn("Canvas/Elsewhere");
    }
}

TEST_F(UiWidgetsInputField, SceneDataTextIsFilteredAtLoad) {
    std::string field = kField;
    // The 20 characters replaced are the type entry with its comma, which is put back with the
    // extra settings after it.
    field.replace(field.find(R"("type":"InputField",)"), 20,
                  R"("type":"InputField","text":"12ab345","contentType":"IntegerNumber","characterLimit":4,)");
    Load(field);
    // Unwanted characters go first and the limit applies to what is left: 12ab345 becomes 12345,
    // then 1234. Cutting to four characters first would have left only 12.
    EXPECT_EQ(Get<cw::InputField>("Canvas/Field")->text(), "1234");
    EXPECT_EQ(Get<cw::Text>("Canvas/Field/Text")->text(), "1234");
    EXPECT_FALSE(Find("Canvas/Field/Placeholder")->activeSelf());
}

TEST_F(UiWidgetsInputField, BackspaceRemovesWholeLettersAndPlaceholderFollowsEmptiness) {
    Load(kField);
    auto* f = Get<cw::InputField>("Canvas/Field");
    std::vector<std::string> changes;
    f->onValueChanged.AddListener([&](std::string v) { changes.push_back(v); });
    EXPECT_TRUE(Find("Canvas/Field/Placeholder")->activeSelf());
    ClickOn("Canvas/Field");
    input->Type("Привет");
    EXPECT_FALSE(Find("Canvas/Field/Placeholder")->activeSelf());
    input->Tap(cw::Key::Backspace);
    EXPECT_EQ(f->text(), "Приве");
    // Each of these letters takes two bytes in UTF-8, so five letters are 10 bytes. Removing a
    // single byte would leave 11 and a broken last letter.
    EXPECT_EQ(f->text().size(), 10u);
    // The euro sign is three bytes long, so this covers another letter length. Being a silent set,
    // it adds nothing to the list of changes.
    f->SetTextWithoutNotify("a€");
    input->Tap(cw::Key::Backspace);
    EXPECT_EQ(f->text(), "a");
    input->Tap(cw::Key::Backspace);
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(Find("Canvas/Field/Placeholder")->activeSelf());
    // The field is already empty, so this press must raise no event. The list below therefore ends
    // with one empty string, not two.
    input->Tap(cw::Key::Backspace);
    EXPECT_EQ(changes, (std::vector<std::string>{"Привет", "Приве", "a", ""}));
}

TEST_F(UiWidgetsInputField, EnterEndsTheEditOnce) {
    Load(kField);
    auto* f = Get<cw::InputField>("Canvas/Field");
    f->contentType = cw::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](std::string v) { ended.push_back(v); });
    // Typed before the field is clicked, so it must be lost and not kept for when focus arrives.
    input->Type("9");
    EXPECT_EQ(f->text(), "") << "not focused yet";
    ClickOn("Canvas/Field");
    EXPECT_TRUE(f->isFocused());
    EXPECT_EQ(cw::EventSystem::currentSelectedGameObject(), Find("Canvas/Field"));
    EXPECT_TRUE(cw::EventSystem::WantsTextInput());
    input->Type("12a");
    input->Tap(cw::Key::Enter);
    EXPECT_EQ(ended, (std::vector<std::string>{"12"}));
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(cw::EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(cw::EventSystem::WantsTextInput());
    // After Enter the field has no focus: the typed digit is ignored and a second Enter doesn't
    // report the end of the edit again.
    input->Type("3");
    input->Tap(cw::Key::Enter);
    EXPECT_EQ(f->text(), "12");
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UiWidgetsInputField, ClickElsewhereEndsTheEditAndEscapeRestores) {
    Load(kField);
    auto* f = Get<cw::InputField>("Canvas/Field");
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](std::string v) { ended.push_back(v); });
    ClickOn("Canvas/Field");
    input->Type("ab");
    ClickOn("Canvas/Field");  // pressing the field again keeps editing
    EXPECT_TRUE(f->isFocused());
    ClickOn("Canvas/Elsewhere");
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    EXPECT_FALSE(f->isFocused());
    ClickOn("Canvas/Field");
    input->Type("cd");
    // Escape goes back to the text the field had when this edit began. The edit still ends with an
    // event, which carries the restored text, hence ab twice.
    input->Tap(cw::Key::Escape);
    EXPECT_EQ(f->text(), "ab");
    EXPECT_EQ(ended, (std::vector<std::string>{"ab", "ab"}));
    // A press on nothing at all ends an edit too.
    ClickOn("Canvas/Field");
    input->Click({5, 5});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended.size(), 3u);
    // Not interactable: no focus.
    f->interactable(false);
    ClickOn("Canvas/Field");
    EXPECT_FALSE(f->isFocused());
    input->Type("z");
    EXPECT_EQ(f->text(), "ab");
}

// ---- scroll views -----------------------------------------------------------------------------

// A 400x400 view at the canvas centre (canvas y 340..740) over content 1200 high hanging from
// its top; an item button at the top of the content and one far below the view.
const char* kScroll = R"(
  {"name":"Scroll","rect":{"size":[400,400]},
   "components":[{"type":"Image"},{"type":"ScrollRect","horizontal":false,"content":"Canvas/Scroll/Viewport/Content",
                  "viewport":"Canvas/Scroll/Viewport","movementType":"MOVEMENT"}],
   "children":[{"name":"Viewport","rect":{"stretch":true},"components":[{"type":"Image"}],"children":[
     {"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"size":[0,1200]},"components":[{"type":"Image"}],"children":[
       {"name":"Item","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"size":[0,100]},"components":[{"type":"Image"},{"type":"Button"}]},
       {"name":"Deep","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[0,-600],"size":[0,100]},
        "components":[{"type":"Image"},{"type":"Button"}]}]}]}]})";

// Adds the scroll scene to the fixture. The content is 1200 high in a 400 high view, so it can
// travel 800 units: anchoredPosition.y is 0 at the start, where the normalized position is 1, and
// 800 at the end, where it is 0.
class UiWidgetsScrollRect : public UiFixture {
protected:
    // Puts the movement type into the scene text before loading. The search is case-sensitive, so
    // it passes over the movementType key and finds the capitals.
    void LoadScroll(const std::string& movement) {
        std::string s = kScroll;
        s.replace(s.find("MOVEMENT"), 8, movement);
        Load(s);
        scroll = Get<cw::ScrollRect>("Canvas/Scroll");
        content = Find("Canvas/Scroll/Viewport/Content")->rectTransform();
    }
    // Both point into the loaded scene and are null until LoadScroll has run.
    cw::ScrollRect* scroll = nullptr;
    cw::RectTransform* content = nullptr;
};

TEST_F(UiWidgetsScrollRect, DragMovesContentByThePointerInCanvasUnits) {
    LoadScroll("Clamped");
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // 60 pixels up at 720 lines is 90 canvas units.
    input->PressAndMove({640, 400}, {640, 340}, 6);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 90, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-6) << "horizontal is off";
    // The pointer is now 30 pixels above where it was pressed, and 30 * 1.5 = 45. The 60 pixels
    // sideways have no effect.
    input->Move({700, 370});
    EXPECT_NEAR(content->anchoredPosition.y, 45, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-6);
}

TEST_F(UiWidgetsScrollRect, InertiaContinuesThenStops) {
    LoadScroll("Clamped");
    input->PressAndMove({640, 400}, {640, 340}, 6);
    input->Release({640, 340});
    float atRelease = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0);
    input->Frame(10);
    float later = content->anchoredPosition.y;
    EXPECT_GT(later, atRelease + 10);
    input->Frame(600);
    // Must be exactly zero, so that the content comes to rest and doesn't creep on; the frames
    // that follow check the position for equality. It also has to stop short of 800, or the edge
    // would have stopped it and not the slowing down.
    EXPECT_EQ(scroll->velocity().y, 0);
    float stopped = content->anchoredPosition.y;
    EXPECT_GT(stopped, later);
    EXPECT_LT(stopped, 800);
    input->Frame(30);
    EXPECT_EQ(content->anchoredPosition.y, stopped);
}

TEST_F(UiWidgetsScrollRect, ClampedFlingStopsAtTheEnd) {
    LoadScroll("Clamped");
    // The drag covers 240 pixels, or 360 units. The remaining 440 units to the end have to come
    // from inertia.
    input->Drag({640, 480}, {640, 240}, 3);
    input->Frame(300);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    EXPECT_EQ(scroll->velocity().y, 0);
    // Position from the normalized value is (1 - n) * 800: 0.5 gives 400, and 0.9 further down
    // gives 80.
    scroll->verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3);
    // Dragging past the start holds at the start.
    scroll->verticalNormalizedPosition(0.9f);
    EXPECT_NEAR(content->anchoredPosition.y, 80, 1e-3);
    // Pulls down by 160 pixels, or 240 units, with only 80 left to the start, so the content must
    // hold at 0 instead of reaching -160.
    input->PressAndMove({640, 240}, {640, 400}, 4);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    input->Release({640, 400});
}

TEST_F(UiWidgetsScrollRect, ElasticPullsPastTheEdgeWithResistanceAndSpringsBack) {
    LoadScroll("Elastic");
    input->PressAndMove({640, 300}, {640, 420}, 6);  // 180 canvas units down, past the top
    float y = content->anchoredPosition.y;
    EXPECT_LT(y, -10);
    // Without resistance the content would follow the pointer the full 180 units. The bounds ask
    // only that it goes past the edge and stays short of that.
    EXPECT_GT(y, -180);
    input->Release({640, 420});
    input->Frame(2);
    // Two frames after the release it must be on its way back but not there yet, so a jump
    // straight to the edge fails.
    EXPECT_GT(content->anchoredPosition.y, y);
    EXPECT_LT(content->anchoredPosition.y, 0);
    input->Frame(90);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(UiWidgetsScrollRect, ButtonsInsideClickOnTapNotOnDragAndAreClippedByTheView) {
    LoadScroll("Clamped");
    int item = 0, deep = 0;
    Get<cw::Button>("Canvas/Scroll/Viewport/Content/Item")->onClick.AddListener([&] { ++item; });
    Get<cw::Button>("Canvas/Scroll/Viewport/Content/Deep")->onClick.AddListener([&] { ++deep; });
    ClickOn("Canvas/Scroll/Viewport/Content/Item");
    EXPECT_EQ(item, 1);
    // Deep lies below the view until scrolled into it.
    ClickOn("Canvas/Scroll/Viewport/Content/Deep");
    EXPECT_EQ(deep, 0);
    scroll->verticalNormalizedPosition(0.5f);
    // Taken after scrolling by 400, which puts Deep 200 to 300 units below the top of the view.
    cw::Vec2 deepAt = At("Canvas/Scroll/Viewport/Content/Deep");
    input->Click(deepAt);
    EXPECT_EQ(deep, 1);
    // The button moves with the content and stays under the pointer, yet a drag is no click.
    input->PressAndMove(deepAt, {deepAt.x, deepAt.y - 30}, 3);
    // Scrolled by 400 already, plus 30 pixels * 1.5 = 45.
    EXPECT_NEAR(content->anchoredPosition.y, 445, 1e-3);
    EXPECT_EQ(cw::EventSystem::Raycast({deepAt.x, deepAt.y - 30}), Get<cw::Image>("Canvas/Scroll/Viewport/Content/Deep"));
    input->Release({deepAt.x, deepAt.y - 30});
    EXPECT_EQ(deep, 1);
}

// ---- drag handlers ----------------------------------------------------------------------------

using UiWidgetsDrag = UiFixture;

TEST_F(UiWidgetsDrag, HandlersGetBeginDragEndWithScreenAndCanvasMovement) {
    Load(R"({"name":"Pad","rect":{"stretch":true},"components":[{"type":"Image"},{"type":"UiWidgetsTest_DragProbe"}]})");
    auto* p = Get<UiWidgetsTest_DragProbe>("Canvas/Pad");
    input->Press({100, 100});
    input->Move({104, 103});  // inside the 10-pixel threshold
    EXPECT_EQ(p->begins, 0);
    // About 22 pixels from the press, so the drag starts here. This one move raises both the begin
    // and the first drag event, and with the three moves after it that makes 4 drags. The release
    // at the same place adds none.
    input->Move({120, 90});
    input->Move({140, 80});
    input->Move({160, 70});
    input->Move({180, 60});
    input->Release({180, 60});
    EXPECT_EQ(p->downs, 1);
    EXPECT_EQ(p->begins, 1);
    EXPECT_EQ(p->drags, 4);
    EXPECT_EQ(p->ends, 1);
    EXPECT_EQ(p->ups, 1);
    EXPECT_EQ(p->clicks, 1) << "released over the object that was pressed and dragged";
    EXPECT_TRUE(p->begin.dragging);
    EXPECT_EQ(p->begin.position, (cw::Vec2{120, 90}));
    EXPECT_EQ(p->last.position, (cw::Vec2{180, 60}));
    // Measured from the previous move, not from the press.
    EXPECT_EQ(p->last.delta, (cw::Vec2{20, -10}));
    EXPECT_EQ(p->last.pressPosition, (cw::Vec2{100, 100}));
    // Canvas values are pixels times 1.5 with y turned over. The delta (20, -10) becomes (30, 15),
    // and the position (180, 60) becomes 180 * 1.5 = 270 and (720 - 60) * 1.5 = 990.
    EXPECT_NEAR(p->last.canvasDelta.x, 30, 1e-4);
    EXPECT_NEAR(p->last.canvasDelta.y, 15, 1e-4);
    EXPECT_NEAR(p->last.canvasPosition.x, 270, 1e-3);
    EXPECT_NEAR(p->last.canvasPosition.y, 990, 1e-3);
    EXPECT_NEAR(p->last.canvasPressPosition.x, 150, 1e-3);
    EXPECT_NEAR(p->last.canvasPressPosition.y, 930, 1e-3);
    EXPECT_EQ(p->last.hit, Find("Canvas/Pad"));
}

TEST_F(UiWidgetsDrag, ReleaseElsewhereGoesUpToThePressedObjectWithoutClick) {
    Load(R"({"name":"Pad","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,300]},"components":[{"type":"Image"},{"type":"UiWidgetsTest_DragProbe"}]})");
    auto* p = Get<UiWidgetsTest_DragProbe>("Canvas/Pad");
    cw::Vec2 pad = At("Canvas/Pad");
    input->Press(pad);
    // There is no move before this release, yet the jump is far past the threshold, so begin and
    // end are both raised. The pad covers only the bottom left 200 by 200 pixels, which leaves
    // nothing under the pointer here and the hit null.
    input->Release({1000, 100});
    EXPECT_EQ(p->downs, 1);
    EXPECT_EQ(p->ups, 1);
    EXPECT_EQ(p->clicks, 0);
    EXPECT_EQ(p->begins, 1);
    EXPECT_EQ(p->ends, 1);
    EXPECT_EQ(p->end.hit, nullptr);
}

}  // namespace
