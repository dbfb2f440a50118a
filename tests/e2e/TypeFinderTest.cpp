// The bot's component search gives what GetComponentInChildren gives, object for object.
#include <gtest/gtest.h>

#include "app/autoplay/TypeFinder.h"
#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

namespace {

class FindBase : public engine::Component {
public:
    static void Bind(engine::ClassBinder<FindBase>&) {}
};
ENGINE_REGISTER_COMPONENT(FindBase);
class FindDerived : public FindBase {
public:
    // Declares the base to the registry, so that a registered derived type can be matched when
    // FindBase is sought.
    static void Bind(engine::ClassBinder<FindDerived>& b) { b.base<FindBase>(); }
};
ENGINE_REGISTER_COMPONENT(FindDerived);
class FindOther : public engine::Component {
public:
    static void Bind(engine::ClassBinder<FindOther>&) {}
};
ENGINE_REGISTER_COMPONENT(FindOther);
// Has no registration, so the test adds it from code instead of naming it in scene data.
class FindUnregistered : public FindBase {};

class TypeFinderTest : public cwtest::SceneFixture {
protected:
    engine::GameObject* Root() { return Find("Root"); }
    // The engine's own search is the reference: both must return the same pointer, or both null.
    template <class T> void ExpectSame(const char* when) {
        EXPECT_EQ(app::autoplay::TypeFinder<T>::Below(*Root()), Root()->GetComponentInChildren<T>()) << when;
    }
    void ExpectAllSame(const char* when) {
        ExpectSame<FindBase>(when);
        ExpectSame<FindDerived>(when);
        ExpectSame<FindOther>(when);
        ExpectSame<FindUnregistered>(when);
    }
};

}  // namespace

TEST_F(TypeFinderTest, FindsWhatTheHierarchySearchFinds) {
    LoadScene(R"({"objects": [{"name": "Root", "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "FindBase"}]},
        {"name": "A", "components": [{"type": "FindOther"}], "children": [
            {"name": "B", "components": [{"type": "FindDerived"}]}]},
        {"name": "C", "components": [{"type": "FindBase"}, {"type": "FindOther"}]}]}]})");
    ExpectAllSame("as loaded");
    // The search goes depth first and skips inactive objects: Hidden is passed over, and B under A
    // comes before C.
    ASSERT_EQ(app::autoplay::TypeFinder<FindBase>::Below(*Root()), Find("Root/A/B")->GetComponent<FindBase>());
    // An unregistered type deriving from the sought one is found through its cast.
    auto* late = Find("Root/A")->AddComponent<FindUnregistered>();
    ExpectAllSame("with an unregistered component");
    // The new component sits on A itself, which is visited before its child B.
    EXPECT_EQ(app::autoplay::TypeFinder<FindBase>::Below(*Root()), late);
    Find("Root/A")->SetActive(false);
    ExpectAllSame("with A hidden");
    // Hiding A hides B with it, which leaves C as the first match.
    EXPECT_EQ(app::autoplay::TypeFinder<FindBase>::Below(*Root()), Find("Root/C")->GetComponent<FindBase>());
    Find("Root/Hidden")->SetActive(true);
    ExpectAllSame("with Hidden shown");
    engine::GameObject::Destroy(Find("Root/Hidden")->GetComponent<FindBase>());
    // The comparison comes after a full frame, once the destroy has been carried out.
    StepFrames(1);
    ExpectAllSame("after a destroy");
    // The only FindDerived is on B, still under the hidden A, so nothing is found.
    EXPECT_EQ(app::autoplay::TypeFinder<FindDerived>::Below(*Root()), nullptr);
}
