// The list of live components the animator, typewriter and audio modules run each frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LiveComponents.h"
#include "engine/ui/Canvas.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::CanvasGroup;

class LiveComponentsTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        LoadScene(R"({"objects":[{"name":"A","components":[{"type":"CanvasGroup"}]},
                                 {"name":"B","components":[{"type":"CanvasGroup"}]},
                                 {"name":"C","components":[{"type":"CanvasGroup"}]}]})");
        a = Get<CanvasGroup>("A");
        b = Get<CanvasGroup>("B");
        c = Get<CanvasGroup>("C");
        ASSERT_TRUE(a && b && c);
    }
    std::vector<CanvasGroup*> Pass() {
        std::vector<CanvasGroup*> seen;
        list.ForEach([&](CanvasGroup& g) { seen.push_back(&g); });
        return seen;
    }
    engine::LiveComponents<CanvasGroup> list;
    CanvasGroup *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(LiveComponentsTest, RunsInJoiningOrderAndListsEachOnce) {
    list.Add(b);
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{b, a}));
    list.Remove(b);
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{a}));
}

TEST_F(LiveComponentsTest, OneThatLeftDuringThePassIsSkippedOneThatJoinedWaits) {
    list.Add(a);
    list.Add(b);
    std::vector<CanvasGroup*> seen;
    list.ForEach([&](CanvasGroup& g) {
        seen.push_back(&g);
        if (&g == a) {
            list.Remove(b);
            list.Add(c);
        }
    });
    EXPECT_EQ(seen, (std::vector<CanvasGroup*>{a}));
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{a, c}));
}

TEST_F(LiveComponentsTest, SwitchedOffOrFreedOnesAreNotRun) {
    list.Add(a);
    list.Add(b);
    list.Add(c);
    a->enabled(false);
    Find("B")->SetActive(false);
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{c}));
    EXPECT_EQ(list.size(), 3u);  // still listed: they never left
    engine::GameObject::Destroy(Find("C"));
    StepFrames(1);
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(list.size(), 2u);  // the freed one dropped out
}

}  // namespace
