// The festival organizer of chapter 2's free days and the athlete's cheers, in the shipped day
// scene, played through pointer events.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/minigames/small/Dumbbell.h"
#include "game/progress/SaveStore.h"
#include "game/story/organizers/EventOrganizers.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "tests/game/story/StoryDayFixture.h"
#include "tests/support/InputDriver.h"

namespace {

class OrganizerDayTest : public storytest::StoryDayFixture {
protected:
    // A chapter-2 free day after the cookie machine has opened; the quiz host has no visits left.
    void LoadFreeDay(bool callOrganizer, int language = 0) {
        SaveStore::SetInt("Chapter", 2);
        SaveStore::SetInt("CookietronButton", 1);
        SaveStore::SetInt("QuizVisits", 9);
        SaveStore::SetInt("CallOrganizer", callOrganizer ? 1 : 0);
        LoadShippedDay(21, language);
    }
    // Taps the character's bubble until the day has started (it leaves after its last phrase).
    std::vector<std::string> TalkThrough(const std::string& bubble) {
        std::vector<std::string> said;
        for (int i = 0; i < 300 && !Get<DayLogic>("Day")->DayStarted; ++i) {
            auto* t = Get<engine::Typewriter>(bubble + "/Text");
            if (Find(bubble)->activeInHierarchy() && t && !t->isTyping() &&
                (said.empty() || said.back() != Shown(bubble + "/Text"))) {
                said.push_back(Shown(bubble + "/Text"));
                ClickOn(bubble);
            }
            StepSeconds(0.1);
        }
        return said;
    }
    EventOrganizerContainer* Container() { return Get<EventOrganizerContainer>("Chapter2/Organizers"); }
};

TEST_F(OrganizerDayTest, TheCalledOrganizerOrdersAWaterBlueCookieAndTheDayEndsIntoTheMachine) {
    LoadFreeDay(true);
    EXPECT_EQ(SaveStore::GetInt("CallOrganizer"), 0);
    ASSERT_TRUE(Find("Chapter2/Organizer0/Body")->activeInHierarchy());
    const auto said = TalkThrough("Canvas/Chapter2/BubbleOrganizer0");
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1], "Saturday is the river festival. I need a cookie glazed water blue!");
    EXPECT_EQ(SaveStore::GetInt("Organizer0"), 1);
    EXPECT_EQ(SaveStore::GetInt("OrganizerVisits"), 1);
    EXPECT_EQ(SaveStore::GetInt("QuestOrganizer"), 1);
    EXPECT_EQ(SaveStore::GetInt("QuestOrganizer0"), 0);
    // Her last phrase ends the day into the machine, as the candidate's stickers do.
    EXPECT_TRUE(StepUntil([&] { return engine->scene().name() == "ToCookietron"; }, 8));
}

TEST_F(OrganizerDayTest, TheCollectorWaitsForTheCookieAndPaysWhenItIsMade) {
    SaveStore::SetInt("OrganizerVisits", 1);
    SaveStore::SetInt("Organizer0", 1);
    SaveStore::SetInt("QuestOrganizer", 1);
    // Not made yet: the container may not come, whatever the draw.
    LoadFreeDay(false);
    ASSERT_NE(Container(), nullptr);
    EXPECT_FALSE(Container()->CanCome());
    EXPECT_FALSE(Find("Chapter2/Organizer1/Body")->activeInHierarchy());
    SaveStore::SetInt("WaterCookie", 1);
    EXPECT_TRUE(Container()->CanCome());
    SaveStore::SetInt("CookietronButton", 0);
    EXPECT_FALSE(Container()->CanCome());

    // Made (the last cookie bought has water-blue glaze): the journal's first line is ticked and
    // the called collector comes, finishes the order and pays the fee into the stored money.
    SaveStore::SetFloat("Money", 100);
    LoadFreeDay(true, 1);
    EXPECT_EQ(SaveStore::GetInt("QuestOrganizer0"), 1);
    ASSERT_TRUE(Find("Chapter2/Organizer1/Body")->activeInHierarchy());
    const auto said = TalkThrough("Canvas/Chapter2/BubbleOrganizer1");
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1], "Чудесно, голубое, как река! Вот плата за заказ.");
    EXPECT_EQ(SaveStore::GetInt("Organizer0"), 2);
    EXPECT_EQ(SaveStore::GetInt("QuestOrganizer1"), 1);
    EXPECT_EQ(SaveStore::GetInt("OrganizerVisits"), 2);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 220);
    // Both variations used: the organizer comes no more.
    EXPECT_FALSE(Container()->CanCome());
}

// The athlete gives the task in the morning and cheers later, at the lifts the cheers name,
// however fast his bubble is tapped.
TEST_F(OrganizerDayTest, TheAthletesCheersComeWithTheLiftsNotWithTheTaps) {
    SaveStore::SetInt("Chapter", 2);
    SaveStore::SetInt("QuizVisits", 9);
    SaveStore::SetInt("Athletedtc", 21);
    LoadShippedDay(21);
    const auto said = TalkThrough("MiniGamesCanvas/BubbleAthlete");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "Lift my dumbbell five times: up and down, properly.");
    EXPECT_EQ(SaveStore::GetInt("Athlete"), 1);
    EXPECT_EQ(SaveStore::GetInt("QuestDumbbell"), 1);
    EXPECT_FALSE(Find("MiniGamesCanvas/BubbleAthleteCheers")->activeInHierarchy());

    engine::GameObject* bell = Find("MiniGames/Props/Dumbbell");
    ASSERT_TRUE(bell->activeInHierarchy());
    auto screen = [](engine::Vec2 w) { return engine::Camera::main()->WorldToScreenPoint(w); };
    const engine::Vec3 p = bell->transform().position();
    engine::Vec2 at{p.x, p.y};
    input->Press(screen(at));
    input->Frame(2);
    auto move = [&](float dy) {
        at = {at.x, at.y + dy};
        input->Move(screen(at));
        input->Frame(3);
    };
    const struct { const char* says; bool shown; } after[] = {
        {"", false}, {"Two! Going well!", true}, {"Two! Going well!", true}, {"Four! One more!", true}, {"Five! That's strength. Come by my gym!", true}};
    for (int lift = 1; lift <= 5; ++lift) {
        move(1.4f);
        move(-1.4f);
        ASSERT_EQ(Get<Dumbbell>("MiniGames/Props/Dumbbell")->liftsAmount(), lift);
        const auto& a = after[lift - 1];
        EXPECT_EQ(Find("MiniGamesCanvas/BubbleAthleteCheers")->activeInHierarchy(), a.shown) << "lift " << lift;
        if (a.shown) {
            ASSERT_TRUE(TypedOut("MiniGamesCanvas/BubbleAthleteCheers/Text"));
            EXPECT_EQ(Shown("MiniGamesCanvas/BubbleAthleteCheers/Text"), a.says) << "lift " << lift;
        }
        if (lift == 2) {
            // A tap on the cheer does not move him on to the next one; then the dumbbell is taken again.
            input->Release(screen(at));
            ClickOn("MiniGamesCanvas/BubbleAthleteCheers");
            StepSeconds(1);
            EXPECT_EQ(Shown("MiniGamesCanvas/BubbleAthleteCheers/Text"), "Two! Going well!");
            const engine::Vec3 q = bell->transform().position();
            at = {q.x, q.y};
            input->Press(screen(at));
            input->Frame(2);
        }
    }
    input->Release(screen(at));
    StepSeconds(1);
    EXPECT_EQ(SaveStore::GetInt("Athlete"), 2);
    EXPECT_EQ(SaveStore::GetInt("QuestDumbbell0"), 1);
}

}  // namespace
