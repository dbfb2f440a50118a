// The story's events put shop items on sale: the police officer's thanks, the Herald's article
// and the end of chapter 1, each through the day scene's own bindings. Owned items stay owned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/StoryGate.h"
#include "tests/support/SceneFixture.h"

namespace {

class StoryUnlocksTest : public cwtest::SceneFixture {
protected:
    void OpenDay() {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Rated", 1);
        for (const char* k : {"Paint10", "Tables3", "first3", "second3", "third3", "Scales7", "Weights5", "Paint14", "Paint15"})
            SaveStore::SetInt(k, -1);
        LoadContentScene("Day");
        StepFrames(2);
    }
    std::vector<int> States(const std::vector<std::string>& keys) const {
        std::vector<int> out;
        for (const auto& k : keys) out.push_back(SaveStore::GetInt(k));
        return out;
    }
};

TEST_F(StoryUnlocksTest, EachStoryEventPutsItsItemsOnSale) {
    OpenDay();
    SaveStore::SetInt("Tables3", 1);  // owned already: stays owned
    Get<NPCGiveQuest>("Story/PoliceArrest")->effect.Invoke();
    EXPECT_EQ(States({"Paint10", "Tables3"}), (std::vector<int>{0, 1}));
    EXPECT_EQ(States({"first3", "Scales7", "Paint15"}), (std::vector<int>{-1, -1, -1}));

    Get<NPCGiveQuest>("Chapter1/JournalistArticle")->effect.Invoke();
    EXPECT_EQ(States({"first3", "second3", "third3"}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(States({"Scales7", "Weights5", "Paint14"}), (std::vector<int>{-1, -1, -1}));

    engine::GameObject* end = Find("Chapter1/End");
    ASSERT_NE(end, nullptr);
    end->GetComponent<StoryGate>()->_passed.Invoke();
    EXPECT_EQ(States({"Scales7", "Weights5", "Paint14"}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(SaveStore::GetInt("Paint15"), -1);  // not reached by chapters 1 and 2
}

}  // namespace
