// The one-time hint about holding Space: shown when the first customer of the first ordinary day
// walks in, in the player's language, gone after its seconds, never again.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/day/SpeedHint.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

class SpeedHintTest : public cwtest::SceneFixture {
protected:
    void OpenDay(int days, int language) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Language", language);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        LoadContentScene("Day");
        StepFrames(2);
    }
    DayLogic& Day() const { return *Get<DayLogic>("Day"); }
    bool HintShown() const { return Find("Canvas/Hints/SpeedHint")->activeInHierarchy(); }
    // Steps until the first customer is in; false if none came in a minute of the day.
    bool FirstCustomer() { return StepUntil([this] { return Day().AmountClients >= 1; }, 60); }
};

TEST_F(SpeedHintTest, ShownOnceWithTheFirstCustomerInThePlayersLanguage) {
    const struct { int language; const char* starts; } cases[] = {{0, "Hold Space"}, {1, "Удерживай пробел"}};
    for (const auto& c : cases) {
        engine->store().DeleteKey(SpeedHint::kShownKey);
        OpenDay(6, c.language);
        EXPECT_FALSE(HintShown()) << "before any customer";
        ASSERT_TRUE(FirstCustomer());
        StepFrames(1);
        ASSERT_TRUE(HintShown());
        EXPECT_EQ(Get<engine::Text>("Canvas/Hints/SpeedHint/Text")->text().rfind(c.starts, 0), 0u)
            << Get<engine::Text>("Canvas/Hints/SpeedHint/Text")->text();
        EXPECT_EQ(SaveStore::GetInt(SpeedHint::kShownKey), 1);
        StepSeconds(8);
        EXPECT_FALSE(HintShown()) << "still shown after its seconds";

        // The next day (and any later one) has no hint.
        OpenDay(7, c.language);
        ASSERT_TRUE(FirstCustomer());
        StepSeconds(1);
        EXPECT_FALSE(HintShown());
    }
}

TEST_F(SpeedHintTest, TheLessonDayHasNoHint) {
    OpenDay(1, 0);
    StepSeconds(20);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(SaveStore::HasKey(SpeedHint::kShownKey));
}

}  // namespace
