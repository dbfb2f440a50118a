// The bot's list of a scene's components answers what the engine's search by type answers while
// objects are shown, hidden and destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "app/autoplay/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

class ListedThing : public engine::Component {
public:
    // The component has no fields to bind; it exists only to be found by type from the scene's
    // JSON.
    static void Bind(engine::ClassBinder<ListedThing>&) {}
};
ENGINE_REGISTER_COMPONENT(ListedThing);

class BotSceneListTest : public cwtest::SceneFixture {
protected:
    // Runs the engine's search afresh on each call, so it reflects the scene at that moment and
    // serves as the reference for the list.
    ListedThing* Searched() { return engine::Engine::Get().byType().First<ListedThing>(engine::Engine::Get().scene()); }
    // The path must name an object that still exists, since the result of Find is dereferenced
    // unchecked; hidden objects are reached this way too.
    ListedThing* At(const char* path) { return Find(path)->GetComponent<ListedThing>(); }
};

}  // namespace

TEST_F(BotSceneListTest, FirstMatchesTheSearchByType) {
    LoadScene(R"({"objects": [
        {"name": "Room", "children": [
            {"name": "Hidden", "active": false, "components": [{"type": "ListedThing"}]},
            {"name": "A", "children": [{"name": "B", "components": [{"type": "ListedThing"}]}]},
            {"name": "C", "components": [{"type": "ListedThing"}]}]},
        {"name": "Other", "components": [{"type": "ListedThing"}]}]})");
    app::autoplay::SceneList<ListedThing> list;
    // The list is filled once and not again between the steps, so it has to follow every later
    // change by itself.
    list.Fill(*engine);
    EXPECT_EQ(list.size(), 4u);  // the hidden one is listed too

    struct Step {
        const char* name;
        std::function<void()> run;
        const char* expected;  // the object whose component comes first, or nullptr
    };
    // Each step builds on the state the one before left, so the order matters. Hiding A takes B
    // out through its parent, and with Hidden still inactive C comes first; showing Hidden puts it
    // ahead of both, as the earliest child of Room.
    const Step steps[] = {
        {"as loaded", [] {}, "Room/A/B"},
        {"A hidden", [this] { Find("Room/A")->SetActive(false); }, "Room/C"},
        {"the hidden one shown", [this] { Find("Room/Hidden")->SetActive(true); }, "Room/Hidden"},
        {"its component destroyed", [this] { engine::GameObject::Destroy(At("Room/Hidden")); }, "Room/C"},
        {"A shown again", [this] { Find("Room/A")->SetActive(true); }, "Room/A/B"},
        {"the room destroyed", [this] { engine::GameObject::Destroy(Find("Room")); }, "Other"},
        {"the last one hidden", [this] { Find("Other")->SetActive(false); }, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        // Checked before the frame is stepped as well, when a destroyed object is not yet gone:
        // there the list must agree with the search, whatever that answers.
        EXPECT_EQ(list.First(), Searched());
        StepFrames(1);  // destroyed objects go at the frame's end
        EXPECT_EQ(list.First(), s.expected ? At(s.expected) : nullptr);
        EXPECT_EQ(list.First(), Searched());
    }
}
