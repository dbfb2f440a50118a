/*
 * Checks how scene JSON becomes live objects: field conversion, references, includes, error
 * messages, scene requests and copies of objects. The types declared here are registered with the
 * engine by name, and their Bind functions give the JSON keys the loader may fill. The fixture
 * writes asset files into a temporary content folder before the engine starts on it; tests then
 * load scenes from text, or write scene files there and restart the engine. A faulty scene is
 * expected to give one message that names the place, and to leave the loaded scene alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// The order matters: scenes may give the number instead of the name, 0 for Calm and 1 for Angry.
enum class Mood { Calm, Angry };

struct Phrase {
    std::string ru, en;
    int weight = 1;
    static void Bind(ClassBinder<Phrase>& b) { b.field("ru", &Phrase::ru).field("en", &Phrase::en).field("weight", &Phrase::weight); }
};
ENGINE_REGISTER_TYPE(Phrase);

// An asset read from its own file and referred to by id: flavours/mint is
// assets/flavours/mint.json. Fields hold it by pointer, and two references to one id give the same
// object.
class Flavour : public DataAsset {
public:
    std::string title;
    float price = 0;
    static void Bind(ClassBinder<Flavour>& b) { b.field("title", &Flavour::title).field("price", &Flavour::price); }
};
ENGINE_REGISTER_TYPE(Flavour);

// Carries the field kinds the tests load, from plain numbers to nested values, references and
// assets. The pointers do not own what they point to, and they stay null when the scene gives
// nothing.
class Holder : public Component {
public:
    int count = 0;
    float ratio = 0;
    bool on = false;
    std::string label;
    Color tint;
    Vec2 offset;
    Vec3 spot;
    Mood mood = Mood::Calm;
    GameObject* other = nullptr;
    Transform* anchor = nullptr;
    Holder* peer = nullptr;
    std::vector<GameObject*> list;
    // Fixed at three: a shorter JSON list leaves the remaining entries null, and a longer one is
    // an error.
    std::array<Transform*, 3> triple{};
    std::vector<Phrase> phrases;
    Flavour* flavour = nullptr;
    std::vector<Flavour*> flavours;
    static void Bind(ClassBinder<Holder>& b) {
        DefineEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        b.field("count", &Holder::count).field("ratio", &Holder::ratio).field("on", &Holder::on).field("label", &Holder::label)
            .field("tint", &Holder::tint).field("offset", &Holder::offset).field("spot", &Holder::spot).field("mood", &Holder::mood)
            .field("other", &Holder::other).field("anchor", &Holder::anchor).field("peer", &Holder::peer).field("list", &Holder::list)
            .field("triple", &Holder::triple).field("phrases", &Holder::phrases).field("flavour", &Holder::flavour)
            .field("flavours", &Holder::flavours);
    }
};
ENGINE_REGISTER_COMPONENT(Holder);

// A goal that must be marked as done-able, checked when the scene loads.
struct IDoneableProbe {
    virtual ~IDoneableProbe() = default;
};
class Goal : public Component {
public:
    Component* goal = nullptr;
    static void Bind(ClassBinder<Goal>& b) {
        // The check sees the pointer after references are resolved, so it can test the real
        // object. A null goal passes; a Holder fails, since it does not derive from
        // IDoneableProbe.
        b.field("goal", &Goal::goal).checkOnLoad([](const Goal& g, ValidationReport& r) {
            if (g.goal && !dynamic_cast<IDoneableProbe*>(g.goal)) r.Add("goal", "the goal must implement IDoneable");
        });
    }
};
ENGINE_REGISTER_COMPONENT(Goal);

class SceneLoadTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        std::filesystem::create_directories(content->path() / "assets" / "flavours");
        std::ofstream(content->path() / "assets" / "flavours" / "mint.json") << R"({"type": "Flavour", "title": "Mint", "price": 2.5})";
        // colour is not a field of Flavour. The file does no harm until a scene refers to it, so
        // the other tests can run with it present.
        std::ofstream(content->path() / "assets" / "flavours" / "bad.json") << R"({"type": "Flavour", "colour": 3})";
        // Must be set before the base SetUp, which prepares the engine.
        contentDir = content->path();
        SceneFixture::SetUp();
    }
    std::unique_ptr<cwtest::TempDir> content;
};

TEST_F(SceneLoadTest, EveryFieldKindLoads) {
    // Shop names its child Pan, which comes later in the text, so references must be resolved
    // after the objects exist. A path such as Shop/Pan is enough for an object or Transform field;
    // #Holder picks out a component.
    LoadScene(R"({"objects": [
      // comments are allowed
      {"name": "Shop", "tag": "Finish", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": 45, "scale": 2},
       "components": [{"type": "Holder", "count": 4, "ratio": 0.25, "on": true, "label": "Весы", "tint": "#FF000080",
         "offset": [1.5, -2], "spot": [1, 2, 3], "mood": "Angry", "other": "Shop/Pan", "anchor": "Shop/Pan",
         "peer": "Shop/Pan#Holder", "list": ["Shop", "Shop/Pan"], "triple": ["Shop", "Shop/Pan"],
         "phrases": [{"ru": "Привет", "en": "Hello", "weight": 2}, {"ru": "Пока", "en": "Bye"}],
         "flavour": "flavours/mint", "flavours": ["flavours/mint", "flavours/mint"]}],
       "children": [{"name": "Pan", "components": [{"type": "Holder", "mood": 1}]}]}]})");
    auto* h = Get<Holder>("Shop");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Find("Shop")->tag, "Finish");
    EXPECT_EQ(Find("Shop")->layer, 3);
    EXPECT_FLOAT_EQ(Find("Shop")->transform().localScale().x, 2);
    EXPECT_EQ(h->count, 4);
    EXPECT_FLOAT_EQ(h->ratio, 0.25f);
    EXPECT_TRUE(h->on);
    EXPECT_EQ(h->label, "Весы");
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->offset, Vec2(1.5f, -2));
    EXPECT_EQ(h->spot, Vec3(1, 2, 3));
    EXPECT_EQ(h->mood, Mood::Angry);
    EXPECT_EQ(h->other, Find("Shop/Pan"));
    EXPECT_EQ(h->anchor, &Find("Shop/Pan")->transform());
    EXPECT_EQ(h->peer, Get<Holder>("Shop/Pan"));
    EXPECT_EQ(h->list, (std::vector<GameObject*>{Find("Shop"), Find("Shop/Pan")}));
    EXPECT_EQ(h->triple[2], nullptr);
    ASSERT_EQ(h->phrases.size(), 2u);
    EXPECT_EQ(h->phrases[0].en, "Hello");
    EXPECT_EQ(h->phrases[1].weight, 1);
    ASSERT_NE(h->flavour, nullptr);
    EXPECT_EQ(h->flavour->title, "Mint");
    EXPECT_EQ(h->flavours[0], h->flavour);  // shared by id
    EXPECT_EQ(Get<Holder>("Shop/Pan")->mood, Mood::Angry);
}

struct ErrorCase {
    const char* what;
    const char* scene;
    const char* message;  // a part of the one expected error line
};

TEST_F(SceneLoadTest, LoadErrorsNameFileObjectComponentAndField) {
    // Two sizes of overflow end differently. 1e400 and -1e999 exceed a double (about 1.8e308), so
    // parsing fails and the message has a path into the JSON. 1e300 parses but is too large for an
    // int or a float (about 3.4e38), so the message names the object and field.
    const ErrorCase cases[] = {
        {"broken JSON", R"({"objects": [ {"name": "A", )", "scene.json: broken JSON"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "scene.json: A: Nope: unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})", "scene.json: A: Holder: unknown field 'cuont'"},
        {"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "four"}]}]})", "scene.json: A: Holder.count: expected int, got string"},
        {"nested wrong kind", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "phrases": [{"ru": 1}]}]}]}]})", "scene.json: A/B: Holder.phrases[0].ru: expected string, got int"},
        {"unresolved reference", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "Missing/Obj"}]}]})", "scene.json: A: Holder.other: unresolved reference 'Missing/Obj'"},
        {"missing component", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "B"}]}, {"name": "B"}]})", "scene.json: A: Holder.peer: 'B' has no component of the field's type"},
        {"unknown enum", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": "Sad"}]}]})", "unknown enum value 'Sad'"},
        {"broken asset", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "flavour": "flavours/bad"}]}]})", "unknown field 'colour' of Flavour"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "scene.json: A: unknown key 'colour'"},
        {"load check", R"({"objects": [{"name": "A", "components": [{"type": "Holder"}]}, {"name": "B", "components": [{"type": "Goal", "goal": "A#Holder"}]}]})", "scene.json: B: Goal.goal: the goal must implement IDoneable"},
        // Numbers beyond any range are messages, never an abort.
        {"number beyond double", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Holder", "count": 1e400}]}]})", "scene.json: broken JSON at /objects/1/components/0/count: "},
        {"number beyond double in a list", R"({"objects": [{"name": "A", "transform": {"position": [1, -1e999]}}]})", "scene.json: broken JSON at /objects/0/transform/position/1: "},
        {"int beyond int", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 1e300}]}]})", "scene.json: A: Holder.count: the number is not an int in range"},
        {"float beyond float", R"({"objects": [{"name": "A", "transform": {"rotation": 1e300}}]})", "scene.json: A: transform.rotation must be degrees"},
        {"vector beyond float", R"({"objects": [{"name": "A", "transform": {"position": [1e300, 0]}}]})", "scene.json: A: transform.position must be"},
    };
    for (auto& c : cases) {
        auto errors = LoadSceneErrors(c.scene);
        // Exactly one message is wanted, so a fault that sets off follow-on errors fails too.
        // ASSERT ends the whole test, and the cases after a failing one do not run.
        ASSERT_EQ(errors.size(), 1u) << c.what << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.what << ": " << errors[0];
    }
    // A failed load leaves the previous scene in place.
    LoadScene(R"({"objects": [{"name": "Stays"}]})");
    EXPECT_FALSE(LoadSceneErrors(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})").empty());
    EXPECT_NE(Find("Stays"), nullptr);
}

TEST_F(SceneLoadTest, FieldsTakeTheirOtherFormsAndNameWhatTheyGot) {
    // Lossless conversions are accepted: 4.0 has no fraction and becomes 4, 1 becomes true, and
    // null clears a reference. The table below holds near misses, such as 4.5 and 2.
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 4.0, "ratio": 2, "on": 1,
        "mood": 0, "other": null, "triple": []}]}]})");
    auto* h = Get<Holder>("A");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 4);
    EXPECT_FLOAT_EQ(h->ratio, 2);
    EXPECT_TRUE(h->on);
    EXPECT_EQ(h->mood, Mood::Calm);
    EXPECT_EQ(h->other, nullptr);

    const std::pair<const char*, const char*> cases[] = {
        {R"("count": 4.5)", "Holder.count: expected int, got float"},
        {R"("ratio": "half")", "Holder.ratio: expected float, got string"},
        {R"("on": 2)", "Holder.on: expected bool, got int"},
        {R"("on": "yes")", "Holder.on: expected bool, got string"},
        {R"("label": null)", "Holder.label: expected string, got null"},
        {R"("mood": true)", "Holder.mood: expected enum name or number, got bool"},
        {R"("other": 3)", "Holder.other: expected a reference string, got int"},
        {R"("list": "A")", "Holder.list: expected array, got string"},
        {R"("triple": {"a": 1})", "Holder.triple: expected array, got object"},
        {R"("triple": ["A", "A", "A", "A"])", "Holder.triple: array has 4 entries, at most 3 allowed"},
        {R"("phrases": [3])", "Holder.phrases[0]: expected an object of Phrase, got int"},
        {R"("phrases": [{"weight": "heavy"}])", "Holder.phrases[0].weight: expected int, got string"},
    };
    for (auto& [field, message] : cases) {
        // The field text lands inside the component; the tail closes component, components,
        // object, objects and root, in that order.
        auto errors = LoadSceneErrors(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Holder", )") + field + "}]}]}");
        ASSERT_EQ(errors.size(), 1u) << field;
        EXPECT_EQ(errors[0], std::string("scene.json: A: ") + message) << field;
    }
}

TEST_F(SceneLoadTest, IncludesAndContentScenesByName) {
    auto dir = content->path() / "scenes" / "Shop";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scene.json") << R"({"objects": [{"name": "Root", "children": [{"include": "people.json"}]}]})";
    std::ofstream(dir / "people.json") << R"({"objects": [{"name": "Baker", "components": [{"type": "Holder", "other": "Root"}]}]})";
    std::ofstream(content->path() / "build.json") << R"({"scenes": ["Shop"]})";
    // build.json was written after the fixture had started the engine, so the engine is started
    // anew to see it.
    RestartEngine();
    LoadContentScene("Shop");
    ASSERT_NE(Get<Holder>("Root/Baker"), nullptr);
    // The include's objects become children of Root, and a reference inside it is looked up in the
    // whole scene, not just within people.json.
    EXPECT_EQ(Get<Holder>("Root/Baker")->other, Find("Root"));
    EXPECT_EQ(engine->scene().buildIndex(), 0);

    std::ofstream(dir / "people.json") << R"({"objects": [{"name": "Baker", "components": [{"type": "Holder", "count": true}]}]})";
    std::vector<std::string> errors;
    EXPECT_FALSE(engine->LoadNow("Shop", &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message names the include and not scene.json, yet the object path runs from the scene's
    // root.
    EXPECT_NE(errors[0].find("people.json: Root/Baker: Holder.count: expected int, got bool"), std::string::npos) << errors[0];
    EXPECT_FALSE(engine->LoadNow("Cellar", &errors));
    // errors still held the previous message when passed in, so this passes only if the failed
    // call puts its own first.
    EXPECT_NE(errors[0].find("not in the build order"), std::string::npos);

    // Requests during a frame apply at its end, the last one winning.
    std::filesystem::create_directories(content->path() / "scenes" / "Menu");
    std::ofstream(content->path() / "scenes" / "Menu" / "scene.json") << R"({"objects": [{"name": "Title"}]})";
    // Menu now stands first, so index 0 below means Menu. people.json is mended as well, so Shop
    // could load, and Menu cannot win merely because Shop failed.
    std::ofstream(content->path() / "build.json") << R"({"scenes": ["Menu", "Shop"]})";
    std::ofstream(dir / "people.json") << R"({"objects": [{"name": "Baker"}]})";
    RestartEngine();
    SceneManager::LoadScene("Shop");
    SceneManager::LoadScene(0);
    EXPECT_EQ(engine->scene().name(), "");
    StepFrames(1);
    EXPECT_EQ(engine->scene().name(), "Menu");
}

TEST_F(SceneLoadTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    LoadScene(R"({"objects": [
      {"name": "Counter"},
      {"name": "Templates", "children": [
        {"name": "Candy", "active": false, "components": [{"type": "Holder", "other": "Counter", "anchor": "Templates/Candy/Label",
                                                          "peer": "Templates/Candy#Holder", "count": 3}],
         "children": [{"name": "Label", "components": [{"type": "Holder", "other": "Templates/Candy"}]}]}]}]})");
    // Inactive objects can still be found by path, which lets a scene keep templates switched off.
    GameObject* tmpl = Find("Templates/Candy");
    GameObject* a = GameObject::Instantiate(tmpl, &Find("Counter")->transform());
    GameObject* b = GameObject::Instantiate(tmpl, &Find("Counter")->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Candy's other points outside the template's subtree, its anchor and peer inside it. Label's
    // other points up to Candy, so the mapping must cover references to a parent as well as to a
    // child.
    for (GameObject* copy : {a, b}) {
        auto* h = copy->GetComponent<Holder>();
        EXPECT_EQ(copy->name, "Candy copy");
        EXPECT_FALSE(copy->activeSelf());  // as the template
        EXPECT_EQ(h->count, 3);
        EXPECT_EQ(h->other, Find("Counter"));                           // outside: the original
        EXPECT_EQ(h->anchor, &copy->FindChild("Label")->transform());   // inside: the copy
        EXPECT_EQ(h->peer, h);
        EXPECT_EQ(copy->FindChild("Label")->GetComponent<Holder>()->other, copy);
        EXPECT_EQ(copy->parent(), Find("Counter"));
    }
    EXPECT_NE(a->FindChild("Label"), b->FindChild("Label"));
    EXPECT_EQ(tmpl->GetComponent<Holder>()->anchor, &tmpl->FindChild("Label")->transform());
    // References inside a point into a, and must move on to the new copy instead of staying with a
    // or going back to the first template.
    GameObject* c = GameObject::Instantiate(a, nullptr);  // a copy of a copy
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Holder>()->peer, c->GetComponent<Holder>());
}

}  // namespace

namespace {

// Text the quick reader declines (a \u escape, a BOM, an integer of 19 digits) loads through
// nlohmann's parser as before.
TEST_F(SceneLoadTest, DataTheQuickReaderDeclinesStillLoads) {
    LoadScene("\xEF\xBB\xBF" R"({"objects": [{"name": "Caf\u00e9", "components": [{"type": "Holder",
        "label": "\u041a\u043e\u043d\u0444\u0435\u0442\u0430", "ratio": 1234567890123456789}]}]})");
    auto* h = Get<Holder>("Café");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->label, "Конфета");
    // The integer fits 64 bits but exceeds a float's 24 bits of precision, so the comparison is
    // with the rounded float.
    EXPECT_FLOAT_EQ(h->ratio, 1234567890123456789.0f);
}

}  // namespace
