/*
 * Builds a day scene as JSON, adding characters, quests and a journal to the day fixture's base
 * scene, then loads it and hands its parts to tests by name. The parts refer to each other by
 * path, so the names that AddCharacter writes, such as "Story/X/Body" and "Canvas/BubbleX", must
 * match those the fixture's lookups use. Calls bound to the log object collect in one shared list,
 * emptied before each test. All additions must be made before LoadStory, which turns the JSON into
 * text for the loader.
 */
#include "tests/game/story/StoryFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/Quests.h"

using nlohmann::json;

namespace {

// Records the calls bound to it in the scene data.
class StoryTestLog : public engine::Component {
public:
    void Record(const std::string& what) { storytest::Logged().push_back(what); }
    static void Bind(engine::ClassBinder<StoryTestLog>& b) { b.method("Record", &StoryTestLog::Record); }
};
ENGINE_REGISTER_COMPONENT(StoryTestLog);

// Searches only the list itself, not the children of its entries, and returns null when no name
// matches. The pointer leads into the array, so adding or removing entries there can invalidate
// it.
json* FindByName(json& list, const std::string& name) {
    for (auto& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

}  // namespace

namespace storytest {

std::vector<std::string>& Logged() {
    // A single list for the whole process, created on first use and shared by the component and
    // the tests. It outlives each test, which is why SetUp clears it.
    static std::vector<std::string> calls;
    return calls;
}

// A binding in scene-data form: when the event fires, the log's Record receives the given text, so
// tests can read which events ran and in what order.
json LogCall(const std::string& what) { return {{"target", "Log#StoryTestLog"}, {"method", "Record"}, {"arg", what}}; }
json Call(const std::string& target, const std::string& method) { return {{"target", target}, {"method", method}}; }

// Reaches the day fixture's scene builder.
struct SceneSource : daytest::DayFixture {
    // A static member of a derived class can call the base's SceneJson, so no fixture object has
    // to be made.
    static json Build(const daytest::DaySetup& s) { return SceneJson(s); }
    void TestBody() override {}
};

StoryScene::StoryScene(const daytest::DaySetup& day) : scene(SceneSource::Build(day)) {
    // Added to every scene because LogCall bindings name this object as their target.
    AddRoot({{"name", "Log"}, {"components", json::array({{{"type", "StoryTestLog"}}})}});
    if (!FindByName(scene["objects"], "Story")) AddRoot({{"name", "Story"}, {"children", json::array()}});
}

// Relies on the base scene having a "Day" object with the day logic as its first component. The
// reference leads into the objects array, so fetch it again after AddRoot.
json& StoryScene::DayLogic() { return (*FindByName(scene["objects"], "Day"))["components"][0]; }

void StoryScene::AddRoot(json object) {
    // Before the canvas, so that the canvas stays the last root object.
    auto& objects = scene["objects"];
    // Inserting before the last entry requires the list to hold at least the canvas.
    objects.insert(objects.end() - 1, std::move(object));
}

void StoryScene::AddCanvas(json object) {
    auto& children = (*FindByName(scene["objects"], "Canvas"))["children"];
    // Under the black fade, which is the last child.
    children.insert(children.end() - 1, std::move(object));
}

void StoryScene::AddCharacter(const Character& c) {
    // Without Russian lines each English one gets a suffix, "Hello" becoming "Hello (ru)", so the
    // two lists stay equally long and the shown language can be told apart.
    std::vector<std::string> ru = c.ru;
    if (ru.empty())
        for (auto& e : c.en) ru.push_back(e + " (ru)");
    json npc = {{"type", c.type},
                {"ID", c.id},
                {"TextEN", c.en},
                {"TextRU", ru},
                {"EffectPhraseID", c.effectPhraseID},
                {"EffectPhraseID1", c.effectPhraseID1},
                {"EffectPhraseID2", c.effectPhraseID2},
                {"effect", c.effect},
                {"effect1", c.effect1},
                {"effect2", c.effect2},
                {"OnQuestActive", c.onQuestActive},
                {"DayLogic", "Day"},
                {"Buble", "Canvas/Bubble" + c.name},
                {"text", "Canvas/Bubble" + c.name + "/Text"},
                {"NPC", "Story/" + c.name + "/Body"}};
    // Copied last, so an extra field replaces a default of the same name.
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) npc[it.key()] = it.value();
    // The body starts hidden, and zero gravity keeps it from falling once it is shown.
    json body = {{"name", "Body"}, {"active", false},
                 {"components", json::array({{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                                             {{"type", "BoxCollider2D"}, {"size", {1, 1}}}})}};
    auto& story = (*FindByName(scene["objects"], "Story"))["children"];
    story.push_back({{"name", c.name}, {"components", json::array({npc})}, {"children", json::array({body})}});
    AddCanvas({{"name", "Bubble" + c.name}, {"active", false}, {"rect", {{"anchor", {0.5, 0.6}}, {"size", {500, 200}}}},
               {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})},
               {"children", json::array({{{"name", "Text"}, {"rect", {{"stretch", true}}},
                                          {"components", json::array({{{"type", "Text"}, {"color", "#202020"}},
                                                                      {{"type", "Typewriter"}, {"speed", 60}}})}}})}});
}

json& StoryScene::AddQuests() {
    auto& story = (*FindByName(scene["objects"], "Story"));
    json* quests = nullptr;
    // Makes sure that components is an array before looping, since the push_back below needs one.
    // An existing Quests entry is reused, so repeated calls do not add a second.
    for (auto& c : story["components"].is_array() ? story["components"] : (story["components"] = json::array()))
        if (c["type"] == "Quests") quests = &c;
    if (!quests) {
        story["components"].push_back({{"type", "Quests"}, {"DayLogic", "Day"}, {"MS", "Day"}});
        // Taken after the push, which may move the array's entries.
        quests = &story["components"].back();
    }
    (*quests)["DayLogic"] = "Day";
    DayLogic()["Quests"] = "Story";
    return *quests;
}

// Each number is an arc's count of notes: {2, 1} gives Arc0 with Note0 and Note1, and Arc1 with
// Note0. Every note holds a Box with a hidden Mark.
void StoryScene::AddJournal(const std::vector<int>& notesPerArc, bool blinkingButton) {
    json arcs = json::array(), refs = json::array();
    for (std::size_t a = 0; a < notesPerArc.size(); ++a) {
        const std::string arcName = "Arc" + std::to_string(a);
        const std::string path = "Journal/" + arcName;
        json notes = json::array(), noteRefs = json::array();
        notes.push_back({{"name", "Title"}});
        for (int n = 0; n < notesPerArc[a]; ++n) {
            const std::string note = "Note" + std::to_string(n);
            notes.push_back({{"name", note},
                             {"children", json::array({{{"name", "Box"}, {"children", json::array({{{"name", "Mark"}, {"active", false}}})}}})}});
            noteRefs.push_back(path + "/" + note);
        }
        arcs.push_back({{"name", arcName},
                        {"components", json::array({{{"type", "OneQuestArc"}, {"Id", "TestArc" + std::to_string(a)},
                                                     {"Parent", path}, {"Title", path + "/Title"}, {"Notes", noteRefs}}})},
                        {"children", notes}});
        refs.push_back(path + "#OneQuestArc");
    }
    json comps = json::array({{{"type", "JournalQuest"}, {"QuestArcs", refs}}});
    if (blinkingButton) {
        // The blinking object becomes a child of the journal next to the arcs, but it is not in
        // refs, so the journal does not take it for an arc.
        comps.push_back({{"type", "BlinkingQuestButton"}, {"Blinking", "Journal/Blinking"}});
        arcs.push_back({{"name", "Blinking"}, {"active", false}});
    }
    AddRoot({{"name", "Journal"}, {"components", comps}, {"children", arcs}});
    DayLogic()["journalQuest"] = "Journal";
}

void StoryScene::Npcquest(const std::vector<std::string>& names) {
    json slots = json::array();
    // An empty name becomes a null slot, which keeps the later positions: {"A", "", "B"} gives
    // Story/A, null, Story/B.
    for (auto& n : names) slots.push_back(n.empty() ? json(nullptr) : json("Story/" + n));
    DayLogic()["Npcquest"] = slots;
}

void StoryFixture::SetUp() {
    DayFixture::SetUp();
    Logged().clear();
}

void StoryFixture::LoadStory(StoryScene& s, int frames) {
    for (int i = 0; i < 3; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
    // A value the test has stored already is kept, so a test can still ask for the prompt.
    if (!SaveStore::HasKey("Rated")) SaveStore::SetInt("Rated", 1);  // no rating prompt pausing the game
    // The loader gets a text copy, so later changes to the builder do not reach the running scene.
    LoadScene(s.scene.dump());
    input = std::make_unique<cwtest::InputDriver>(*engine);
    StepFrames(frames);
}

NPCGiveQuest* StoryFixture::Npc(const std::string& name) const { return Get<NPCGiveQuest>("Story/" + name); }
engine::GameObject* StoryFixture::Body(const std::string& name) const { return Find("Story/" + name + "/Body"); }
engine::GameObject* StoryFixture::Bubble(const std::string& name) const { return Find("Canvas/Bubble" + name); }
std::string StoryFixture::BubbleText(const std::string& name) const { return Get<engine::Text>("Canvas/Bubble" + name + "/Text")->text(); }
// Dereferenced without a check, so the scene must have been built with AddQuests.
Quests& StoryFixture::TheQuests() const { return *Get<Quests>("Story"); }

void StoryFixture::ClickBubble(const std::string& name) { ClickOn(Bubble(name)); }

bool StoryFixture::WaitTyped(const std::string& name, double seconds) {
    NPCGiveQuest* n = Npc(name);
    // The pointer is looked up once and read at each step, so the character must exist and stay
    // loaded throughout the wait.
    return StepUntil([n] { return !n->isTyping; }, seconds);
}

}  // namespace storytest
