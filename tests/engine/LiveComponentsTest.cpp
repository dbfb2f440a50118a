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

// One that leaves and joins again before its turn keeps the turn, and the next pass finds it
// where it joined: last. While the pass runs, one that left no longer counts.
TEST_F(LiveComponentsTest, OneThatLeftAndJoinedAgainDuringThePassKeepsItsTurn) {
    list.Add(a);
    list.Add(b);
    list.Add(c);
    std::vector<CanvasGroup*> seen;
    std::size_t sizeInPass = 0;
    list.ForEach([&](CanvasGroup& g) {
        seen.push_back(&g);
        if (&g == a) {
            list.Remove(b);
            sizeInPass = list.size();
            list.Add(b);
        }
    });
    EXPECT_EQ(sizeInPass, 2u);
    EXPECT_EQ(seen, (std::vector<CanvasGroup*>{a, b, c}));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{a, c, b}));
}

// A pass run from inside a pass sees the same list; what left in either is gone afterwards.
TEST_F(LiveComponentsTest, APassInsideAPassKeepsTheOuterPassInStep) {
    list.Add(a);
    list.Add(b);
    list.Add(c);
    std::vector<CanvasGroup*> outer, inner;
    list.ForEach([&](CanvasGroup& g) {
        outer.push_back(&g);
        if (&g != a) return;
        list.ForEach([&](CanvasGroup& h) {
            inner.push_back(&h);
            if (&h == b) list.Remove(c);
        });
    });
    EXPECT_EQ(inner, (std::vector<CanvasGroup*>{a, b}));
    EXPECT_EQ(outer, (std::vector<CanvasGroup*>{a, b}));
    EXPECT_EQ(Pass(), (std::vector<CanvasGroup*>{a, b}));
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
