// The engine's components by type answer what a walk over the hierarchy answers.
#include <gtest/gtest.h>

#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

class IndexBase : public engine::Component {
public:
    static void Bind(engine::ClassBinder<IndexBase>&) {}
};
ENGINE_REGISTER_COMPONENT(IndexBase);
class IndexDerived : public IndexBase {
public:
    static void Bind(engine::ClassBinder<IndexDerived>& b) { b.base<IndexBase>(); }
};
ENGINE_REGISTER_COMPONENT(IndexDerived);
class IndexOther : public engine::Component {
public:
    static void Bind(engine::ClassBinder<IndexOther>&) {}
};
ENGINE_REGISTER_COMPONENT(IndexOther);
// Being unregistered, it is added from code and not named in scene JSON. By inheritance it still
// has to be found as an IndexBase.
class IndexUnregistered : public IndexBase {};

class ComponentsByTypeTest : public cwtest::SceneFixture {
protected:
    // The reference answer: roots in order, each searched depth first, with inactive objects
    // passed over. The first hit wins.
    template <class T> T* Walk() {
        for (auto& r : engine::Engine::Get().scene().roots())
            if (T* t = r->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // First takes the scene as an argument, so a component kept outside it is not returned even
    // though Count includes it.
    template <class T> T* Indexed() { return engine::Engine::Get().byType().First<T>(engine::Engine::Get().scene()); }
    template <class T> std::size_t Count() {
        std::size_t n = 0;
        engine::Engine::Get().byType().ForEach<T>([&](T&) { ++n; });
        return n;
    }
    // Compares pointers, so the same instance is required and not just the same type. Two nulls
    // also agree, which is why the tests check particular instances as well.
    void ExpectAllSame(const char* when) {
        EXPECT_EQ(Indexed<IndexBase>(), Walk<IndexBase>()) << when;
        EXPECT_EQ(Indexed<IndexDerived>(), Walk<IndexDerived>()) << when;
        EXPECT_EQ(Indexed<IndexOther>(), Walk<IndexOther>()) << when;
        EXPECT_EQ(Indexed<IndexUnregistered>(), Walk<IndexUnregistered>()) << when;
    }
    // In walk order the IndexBase matches are Hidden, B, C and Second: two plain and two derived,
    // hence the counts 4 and 2.
    void LoadTree() {
        LoadScene(R"({"objects": [
            {"name": "First", "children": [
                {"name": "Hidden", "active": false, "components": [{"type": "IndexBase"}]},
                {"name": "A", "components": [{"type": "IndexOther"}], "children": [
                    {"name": "B", "components": [{"type": "IndexDerived"}]}]},
                {"name": "C", "components": [{"type": "IndexBase"}, {"type": "IndexOther"}]}]},
            {"name": "Second", "components": [{"type": "IndexDerived"}]}]})");
    }
};

}  // namespace

TEST_F(ComponentsByTypeTest, FindsWhatTheHierarchyWalkFinds) {
    LoadTree();
    ExpectAllSame("as loaded");
    // B is deeper than C but comes first, because A's whole subtree is searched before A's next
    // sibling.
    ASSERT_EQ(Indexed<IndexBase>(), Find("First/A/B")->GetComponent<IndexBase>());
    EXPECT_EQ(Count<IndexBase>(), 4u);  // hidden ones are listed; First skips them
    EXPECT_EQ(Count<IndexDerived>(), 2u);

    // Added last, yet found before B: it sits on A itself, and place in the hierarchy decides, not
    // age.
    auto* late = Find("First/A")->AddComponent<IndexUnregistered>();
    ExpectAllSame("with an unregistered component");
    EXPECT_EQ(Indexed<IndexBase>(), late);

    // Hiding A also takes out its child B, which leaves C as the first visible match.
    Find("First/A")->SetActive(false);
    ExpectAllSame("with A hidden");
    EXPECT_EQ(Indexed<IndexBase>(), Find("First/C")->GetComponent<IndexBase>());

    Find("First/Hidden")->SetActive(true);
    ExpectAllSame("with Hidden shown");
    EXPECT_EQ(Indexed<IndexBase>(), Find("First/Hidden")->GetComponent<IndexBase>());

    // Moved under the second root, C comes after everything of the first.
    Find("First/C")->transform().SetParent(&Find("Second")->transform());
    Find("First/Hidden")->SetActive(false);
    ExpectAllSame("with C moved");
    // A's IndexOther is still hidden, so the one on C, now the only child of Second, is the
    // answer.
    EXPECT_EQ(Indexed<IndexOther>(), Find("Second")->children().front()->GetComponent<IndexOther>());

    engine::GameObject::Destroy(Find("Second"));
    // A frame is stepped so that the destroy has taken effect before the answers are compared.
    StepFrames(1);
    ExpectAllSame("after a destroy");
    EXPECT_EQ(Indexed<IndexOther>(), nullptr);
    EXPECT_EQ(Indexed<IndexDerived>(), nullptr);
    EXPECT_EQ(Count<IndexOther>(), 1u);  // A's, hidden
}

TEST_F(ComponentsByTypeTest, AnObjectsComponentsComeBeforeItsChildrenAndInTheirOrder) {
    LoadScene(R"({"objects": [{"name": "Top", "components": [{"type": "IndexOther"}], "children": [
        {"name": "Kid", "components": [{"type": "IndexBase"}]}]}]})");
    // Top already has an IndexOther, so these are its second and third components. Both were added
    // after Kid's, yet both come before it.
    auto* second = Find("Top")->AddComponent<IndexDerived>();
    auto* third = Find("Top")->AddComponent<IndexBase>();
    ExpectAllSame("with two on the parent");
    EXPECT_EQ(Indexed<IndexBase>(), second);
    // Destroys a single component and not its object; the next one on Top takes over, still ahead
    // of Kid's.
    engine::GameObject::Destroy(second);
    StepFrames(1);
    ExpectAllSame("after the first is destroyed");
    EXPECT_EQ(Indexed<IndexBase>(), third);
}

TEST_F(ComponentsByTypeTest, KeepsNoComponentOfAnUnloadedSceneAndSkipsThePersistentRoot) {
    LoadTree();
    engine::GameObject* kept = engine::GameObject::Create("Kept");
    kept->AddComponent<IndexOther>();
    // Has to happen before the next load, which clears away the objects of the old scene.
    engine::Engine::Get().KeepAcrossScenes(kept);
    LoadScene(R"({"objects": [{"name": "Only"}]})");
    // An entry left over from the old tree would point to a destroyed component.
    EXPECT_EQ(Count<IndexBase>(), 0u);
    EXPECT_EQ(Count<IndexOther>(), 1u);  // the kept one, which the scene search does not see
    ExpectAllSame("in the new scene");
    EXPECT_EQ(Indexed<IndexOther>(), nullptr);
}
