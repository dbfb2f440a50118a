#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Assets.h"
#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

// Every speech bubble on screen in the shipped day must hold at least one visible letter, in
// every frame: from the scene's first frame, through each character's first words, to a
// customer's answer to a confirm.
class BubbleTextTest : public storytest::StoryDayFixture {
protected:
    // Loads the day with nothing stepped yet, so that the first frames are checked too.
    void Open(int days, bool visitorsDone) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("Candy0", 1);
        if (visitorsDone) {
            SaveStore::SetInt("RegularsVisits", 3);
            SaveStore::SetInt("NeighbourVisits", 4);
            SaveStore::SetInt("CurrentProducer", 2);
            for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        }
        LoadContentScene("Day");
        engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
        input = std::make_unique<cwtest::InputDriver>(*engine);
    }

    // The shown bubbles (objects drawn with the bubble picture) and whether each shows a letter.
    struct Seen {
        std::string path;
        bool letters;
    };
    std::vector<Seen> ShownBubbles() const {
        std::vector<Seen> out;
        for (const auto& root : engine->scene().roots()) {
            for (engine::Image* image : root->GetComponentsInChildren<engine::Image>()) {
                if (!image->sprite || image->sprite->id.rfind("day/bubble", 0) != 0) continue;
                engine::GameObject& bubble = image->gameObject();
                const engine::Text* label = bubble.GetComponent<engine::Text>();
                if (!label) label = bubble.GetComponentInChildren<engine::Text>();
                out.push_back({bubble.path(), label && ShowsALetter(*label)});
            }
        }
        return out;
    }
    static bool ShowsALetter(const engine::Text& label) {
        const std::u32string letters = engine::Typewriter::DecodeUtf8(label.plainText());
        const std::size_t shown = label.maxVisibleCharacters < 0 ? letters.size()
                                                                  : std::min<std::size_t>(letters.size(), label.maxVisibleCharacters);
        for (std::size_t i = 0; i < shown; ++i)
            if (letters[i] != U' ' && letters[i] != U'\n' && letters[i] != U'\t') return true;
        return false;
    }

    // Steps frame by frame until `done`, failing on the first frame that shows an empty bubble;
    // returns whether `done` came within the frames.
    bool WatchUntil(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames; ++f) {
            for (const Seen& s : ShownBubbles()) {
                ++bubbleFrames;
                if (!s.letters) {
                    ADD_FAILURE() << "frame " << f << ": " << s.path << " is shown without a letter";
                    return false;
                }
            }
            if (done()) return true;
            StepFrames(1);
        }
        return false;
    }
    bool Typed(const std::string& label) {
        auto* t = Get<engine::Typewriter>(label);
        return t && !t->isTyping() && Find(label)->activeInHierarchy();
    }
    // The typewriter of the customer at the counter is done (and it has something to say).
    bool CounterCustomerTyped() {
        Customer* c = Day().CurrentCustomer();
        return Day().HasClient && c && c->gameObject().activeInHierarchy() && c->Bubble && c->Bubble->activeInHierarchy() &&
               c->TypingDone();
    }

    int bubbleFrames = 0;
};

TEST_F(BubbleTextTest, ACustomersBubbleShowsLettersFromItsFirstFrameAndAfterEachConfirm) {
    Open(5, true);
    // The day opens by itself; the first customer walks in and asks.
    ASSERT_TRUE(WatchUntil([this] { return Day().AmountClients == 1 && CounterCustomerTyped(); }, 60 * 20));
    // An empty confirm sends nobody away: the customer grows impatient and says so in the same
    // bubble, answers when patience runs out, leaves, and the next one asks.
    ClickOn("Canvas/ConfirmButton");
    ASSERT_TRUE(WatchUntil([&] { return Day().AmountClients == 2 && CounterCustomerTyped(); }, 60 * 30));
    EXPECT_GT(bubbleFrames, 60);  // bubbles were on screen and checked
}

TEST_F(BubbleTextTest, StoryCharactersBubblesShowLettersFromTheirFirstFrame) {
    const struct {
        int days;
        const char* label;   // the speaker's first typing label
        const char* bubble;  // clicked for the next phrase
    } cases[] = {
        {2, "Customers/BankirSecondDay/Canvas/Bubble/Text", "Customers/BankirSecondDay/Canvas/Bubble"},
        {4, "Customers/BankirFourDay/Canvas/Bubble/Text", "Customers/BankirFourDay/Canvas/Bubble"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        bubbleFrames = 0;
        Open(c.days, false);
        ASSERT_TRUE(WatchUntil([&] { return Typed(c.label); }, 60 * 10));
        const std::string said = Get<engine::Text>(c.label)->text();
        ClickOn(c.bubble);
        ASSERT_TRUE(WatchUntil([&] { return Typed(c.label) && Get<engine::Text>(c.label)->text() != said; }, 60 * 10));
        EXPECT_GT(bubbleFrames, 10);
    }
}

TEST_F(BubbleTextTest, TheBanditsBubblesShowLettersFromTheirFirstFrame) {
    Open(3, false);
    const std::string canvas = "Customers/BanditsThirdDay/Canvas/";
    auto shown = [&]() -> std::string {
        for (std::string who : {"PepperBuble", "WolfBuble", "FlowerBuble"})
            if (Find(canvas + who) && Find(canvas + who)->activeInHierarchy()) return canvas + who;
        return "";
    };
    auto typed = [&] {
        const std::string b = shown();
        if (b.empty()) return false;
        auto* t = Find(b)->GetComponentInChildren<engine::Typewriter>();
        return t && !t->isTyping();
    };
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(WatchUntil(typed, 60 * 10)) << "row " << row;
        ClickOn(shown());
    }
    EXPECT_GT(bubbleFrames, 10);
}

}  // namespace
