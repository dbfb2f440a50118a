/*
 * Drives the settings through the game's own screens: language and units switched in the middle of
 * a lesson, the star rating window, and the developer panel opened by an access code. The tests
 * write save values, load a scene, click or type as a player would, and then compare the store,
 * the shown texts and sprites, and the recorded analytics events. The day tests stay in the day
 * scene. The panel tests start in the menu, and two of them carry the open panel on into another
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/platform/AccessHash.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/day/DayLogic.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/minigames/cooking/IngredientPresenter.h"
#include "game/minigames/cooking/IngredientsStorage.h"
#include "game/progress/SaveStore.h"
#include "game/rewards/DailyGifts.h"
#include "game/scales/WeightLoader.h"
#include "game/services/EventSender.h"
#include "game/settings/DevPanel.h"
#include "game/settings/RateOurGame.h"
#include "game/story/firstdays/Tutor.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "tests/game/story/StoryDayFixture.h"

namespace {

const char* kBubble1 = "Tutor/Canvas/Buble1";
const char* kBubble2 = "Tutor/Canvas/Buble2";

// OpenSettings has to come before Choose, which reaches the dropdowns by their path in the panel
// and leaves the panel open.
class DaySettingsTest : public storytest::StoryDayFixture {
protected:
    Tutor& T() const { return *Get<Tutor>("Tutor"); }
    std::string Said(const char* bubble) const { return Get<engine::Text>(std::string(bubble) + "/Text")->text(); }
    // The assertion ends only this helper: if the panel does not open, the test is marked failed
    // but the caller's next lines still run.
    void OpenSettings() {
        ClickOn("Canvas/TopBar/SettingsButton");
        StepFrames(2);
        ASSERT_TRUE(Find("Canvas/SettingsPanel")->activeSelf());
    }
    // Picks an option of a dropdown of the settings panel through its list.
    void Choose(const std::string& dropdown, int option) {
        // The first click opens the list, which hangs under Canvas and not under the dropdown
        // itself, and a frame passes before an item is clicked. Items count from 0, so option 1 of
        // LanguageDropdown is "Item 1", Russian.
        ClickOn("Canvas/SettingsPanel/Panel/" + dropdown);
        StepFrames(1);
        ClickOn("Canvas/Dropdown List/Item " + std::to_string(option));
        StepFrames(2);
    }
    // The day scene without the rating already answered.
    void LoadDayAskingForRating(int days) {
        // Rated is not written here. The caller stores 0 beforehand, since sending a mark leaves 1
        // in the store and the next load would find it.
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Candy0", 1);
        SaveStore::SetInt("Language", 0);
        auto recorder = std::make_unique<engine::RecordingAnalytics>();
        analytics = recorder.get();
        // The recorder goes in before the scene loads, so that events sent during loading are
        // caught too. The engine owns it from here on, and analytics is only a borrowed pointer to
        // it.
        engine->SetAnalytics(std::move(recorder), nullptr);
        LoadContentScene("Day");
        engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
        input = std::make_unique<cwtest::InputDriver>(*engine);
        StepFrames(3);
    }
};

// Two phrases are followed: phrase 0 in the first bubble is switched to Russian while it is open,
// and phrase 1 in the second bubble is switched back to English.
TEST_F(DaySettingsTest, SwitchingLanguageMidDialogueRetypesThePhraseAndGoesOnInIt) {
    LoadShippedDay(1, 0);
    ASSERT_TRUE(TypedOut(std::string(kBubble1) + "/Text"));
    ASSERT_EQ(Said(kBubble1), T().TextEN[0]);
    OpenSettings();
    EXPECT_EQ(Shown("Canvas/SettingsPanel/Panel/Title"), "Settings");
    Choose("LanguageDropdown", 1);
    EXPECT_EQ(SaveStore::GetInt("Language"), 1);
    // The shown phrase, the panel and the dropdown's caption follow at once.
    EXPECT_EQ(Said(kBubble1), T().TextRU[0]);
    EXPECT_EQ(Shown("Canvas/SettingsPanel/Panel/Title"), "Настройки");
    EXPECT_EQ(Shown("Canvas/SettingsPanel/Panel/Close/Label"), "Закрыть");
    EXPECT_EQ(Shown("Canvas/SettingsPanel/Panel/LanguageDropdown/Caption"), "Русский");
    ClickOn("Canvas/SettingsPanel/Panel/Close");
    StepFrames(2);
    // The switched phrase is typed out to its end before the bubble is clicked, and that single
    // click must leave the lesson at phrase 1.
    ASSERT_TRUE(TypedOut(std::string(kBubble1) + "/Text"));
    ClickOn(kBubble1);
    StepFrames(2);
    ASSERT_EQ(T().i, 1);
    EXPECT_EQ(Said(kBubble2), T().TextRU[1]);
    // And back: the next phrase and the open one in English again.
    OpenSettings();
    Choose("LanguageDropdown", 0);
    EXPECT_EQ(Said(kBubble2), T().TextEN[1]);
    EXPECT_EQ(Shown("Canvas/SettingsPanel/Panel/Title"), "Settings");
}

TEST_F(DaySettingsTest, UnitsChosenDuringTheLessonRedrawTheLessonWeights) {
    LoadShippedDay(1, 0);
    auto* loader = Get<WeightLoader>("TutorWeights/F1000");
    auto* render = Get<engine::SpriteRenderer>("TutorWeights/F1000");
    ASSERT_TRUE(loader && render);
    // Looks for the sprite being drawn at the moment of the call among a set's pointers, so the
    // same lambda serves before and after each switch. It is tied to the renderer of F1000.
    auto in = [&](const std::vector<engine::Sprite*>& set) { return std::find(set.begin(), set.end(), render->sprite) != set.end(); };
    ASSERT_TRUE(in(loader->_enKg));
    OpenSettings();
    ASSERT_TRUE(Find("Canvas/SettingsPanel/Panel/UnitsDropdown")->activeSelf());
    Choose("UnitsDropdown", 1);
    EXPECT_EQ(SaveStore::GetInt("MeasuringSystem"), 1);
    EXPECT_TRUE(in(loader->_enPounds));
    // A second weight shows that the redraw reaches more than F1000. The lambda above looks only
    // at F1000's sprite, so the search is written out again.
    auto* half = Get<WeightLoader>("TutorWeights/gr500");
    const auto& pounds = half->_enPounds;
    EXPECT_NE(std::find(pounds.begin(), pounds.end(), Get<engine::SpriteRenderer>("TutorWeights/gr500")->sprite), pounds.end());
    // Russian weighs in its own labels whatever the units, and hides the units choice.
    Choose("LanguageDropdown", 1);
    EXPECT_TRUE(in(loader->_rus));
    EXPECT_FALSE(Find("Canvas/SettingsPanel/Panel/UnitsDropdown")->activeSelf());
    Choose("LanguageDropdown", 0);
    // The units are not chosen again after Russian, so the pounds coming back show that the
    // earlier choice was kept.
    EXPECT_TRUE(in(loader->_enPounds));
    EXPECT_TRUE(Find("Canvas/SettingsPanel/Panel/UnitsDropdown")->activeSelf());
}

TEST_F(DaySettingsTest, OnlyFiveStarsOpenTheStorePageAndEveryMarkIsReported) {
    // Taps are star numbers from 1, while the star objects count from 0. The last tap decides the
    // mark: {3, 5} clicks Star2 and then Star4 and sends 5, {5, 3} falls back to 3, and no tap at
    // all sends 0.
    struct Case {
        std::vector<int> taps;
        int mark;
        bool opensStore;
    };
    const Case cases[] = {{{3}, 3, false}, {{3, 5}, 5, true}, {{5, 3}, 3, false}, {{4}, 4, false}, {{}, 0, false}};
    for (const Case& c : cases) {
        SaveStore::SetInt("Rated", 0);
        LoadDayAskingForRating(3);
        ASSERT_TRUE(Find("Canvas/RateOurGame")->activeSelf());
        // The list of opened pages is measured before the taps, so each case checks only its own
        // growth: one page for a mark of 5, none for the others.
        const std::size_t opened = device->OpenedURLs().size();
        for (int star : c.taps) ClickOn("Canvas/RateOurGame/Panel/Stars/Star" + std::to_string(star - 1));
        auto* rate = Get<RateOurGame>("Canvas/RateOurGame");
        for (int i = 0; i < 5; ++i) {
            const engine::Color lit = Get<engine::Image>("Canvas/RateOurGame/Panel/Stars/Star" + std::to_string(i))->color;
            // With a mark of 3, stars 0, 1 and 2 must have the Good colour and stars 3 and 4 the
            // Bad one. With a mark of 0 all five are Bad.
            const engine::Color want = i < c.mark ? rate->Good : rate->Bad;
            EXPECT_TRUE(lit.r == want.r && lit.g == want.g && lit.b == want.b) << "star " << i << " mark " << c.mark;
        }
        ClickOn("Canvas/RateOurGame/Panel/Send");
        StepFrames(2);
        EXPECT_EQ(device->OpenedURLs().size(), opened + (c.opensStore ? 1 : 0)) << c.mark;
        if (c.opensStore) {
            EXPECT_EQ(device->OpenedURLs().back(), "https://example.com/counterweight");
        }
        auto reports = Reported("rate_us");
        // Exactly one report is expected per case, because every load puts in a fresh recorder and
        // the earlier cases' reports are not in it.
        ASSERT_EQ(reports.size(), 1u) << c.mark;
        EXPECT_EQ(std::get<int>(*scalestest::Param(reports[0], "rate_result")), c.mark);
        EXPECT_EQ(std::get<std::string>(*scalestest::Param(reports[0], "show_reason")), "new_player");
        EXPECT_FALSE(Find("Canvas/RateOurGame")->activeSelf());
        EXPECT_EQ(SaveStore::GetInt("Rated"), 1);
    }
}

// The menu with a developer build whose code is known to the test.
class DevPanelTest : public cwtest::SceneFixture {
protected:
    static constexpr const char* kCode = "sugarcounterab";
    // Both kinds of build get the same access hash, so the developerBuild flag is the only
    // difference between them. The flag and the hash are set before the menu loads.
    void OpenMenu(bool developer) {
        engine->build().SetBool("developerBuild", developer);
        engine->build().SetString("developerAccessHash", engine::MakeAccessHash("a1b2c3", kCode));
        SaveStore::SetInt("Days", 7);
        SaveStore::SetInt("Language", 0);
        LoadContentScene("emptymenu");
        input = std::make_unique<cwtest::InputDriver>(*engine);
        StepFrames(3);
    }
    void TypeInto(const std::string& field, const std::string& text) {
        ClickOn(field);
        // Clears what the field held before typing. Sixteen presses are enough for the texts typed
        // in these tests, the longest being the 14 letters of kCode; a longer text needs a higher
        // count.
        for (int i = 0; i < 16; ++i) input->Tap(engine::Key::Backspace);
        input->Type(text);
        input->Tap(engine::Key::Enter);
        StepFrames(3);
    }
    // A panel that is not in the scene counts as not shown, so this can be asked before any code
    // has been accepted.
    bool PanelShown() const {
        engine::GameObject* p = Find("DevPanel");
        return p && p->activeSelf();
    }
    std::unique_ptr<cwtest::InputDriver> input;
};

TEST_F(DevPanelTest, AWrongCodeIsRefusedAndHoldsOffEvenTheRightOneForAWhile) {
    OpenMenu(true);
    ASSERT_TRUE(Find("Canvas/DevAccess")->activeSelf());
    // The near misses differ from the code in letter case, in the last letter, and in length by
    // one missing letter.
    for (const char* wrong : {"SUGARCOUNTERAB", "sugarcounterac", "sugarcountera"}) {
        TypeInto("Canvas/DevAccess", wrong);
        EXPECT_FALSE(PanelShown()) << wrong;
    }
    TypeInto("Canvas/DevAccess", kCode);
    EXPECT_FALSE(PanelShown()) << "the right code right after a wrong one";
    // The wait is built on the class's own delay plus a margin of 0.2 seconds, so it follows the
    // constant if that changes.
    StepSeconds(ActivateDevPanel::kRetryDelaySeconds + 0.2);
    TypeInto("Canvas/DevAccess", kCode);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(DevPanel::Instance, Get<DevPanel>("DevPanel"));
}

TEST_F(DevPanelTest, APlayersBuildHasNoAccessFieldAndIgnoresTheCode) {
    OpenMenu(false);
    EXPECT_FALSE(Find("Canvas/DevAccess")->activeSelf());
    // The hidden field cannot be typed into, so the check is called directly. The refusal then has
    // to come from the check itself and not from the field being out of reach.
    Get<ActivateDevPanel>("Canvas/DevAccess")->CheckPass(kCode);
    StepFrames(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(DevPanel::Instance, nullptr);
}

TEST_F(DevPanelTest, TheDaySetBackOnThePanelIsTheDayThatStarts) {
    OpenMenu(true);
    TypeInto("Canvas/DevAccess", kCode);
    ASSERT_TRUE(PanelShown());
    ClickOn("DevPanel/OpenButton");
    ASSERT_TRUE(Find("DevPanel/Panel")->activeSelf());
    EXPECT_EQ(Get<engine::InputField>("DevPanel/Panel/CurrentDay")->text(), "7");
    TypeInto("DevPanel/Panel/CurrentDay", "3");
    ClickOn("DevPanel/Panel/SaveDay");
    EXPECT_EQ(SaveStore::GetInt("Days"), 3);
    // Not a number: the day stays.
    Get<engine::InputField>("DevPanel/Panel/CurrentDay")->SetTextWithoutNotify("-");
    ClickOn("DevPanel/Panel/SaveDay");
    EXPECT_EQ(SaveStore::GetInt("Days"), 3);
    // A character's day to come, through the dropdown.
    DevPanel& panel = *DevPanel::Instance;
    // The option is looked up by its name and turned into an index, so the test does not depend on
    // the order of the characters in the list.
    panel.AllNPCs->value(static_cast<int>(std::find(panel.AllNPCs->options.begin(), panel.AllNPCs->options.end(), "Sailor") - panel.AllNPCs->options.begin()));
    SaveStore::SetInt("Sailordtc", 9);
    // The store was changed from outside the panel, so the handler is called by hand to read the
    // chosen character's day into the field again.
    panel.OnNPCChanged();
    EXPECT_EQ(panel.NPCDayToCome->text(), "9");
    TypeInto("DevPanel/Panel/NPCDayToCome", "12");
    ClickOn("DevPanel/Panel/SaveNPC");
    EXPECT_EQ(SaveStore::GetInt("Sailordtc"), 12);
    // Closing and opening again reads the store afresh.
    ClickOn("DevPanel/Panel/Close");
    EXPECT_FALSE(Find("DevPanel/Panel")->activeSelf());
    SaveStore::SetFloat("Money", 41.5f);
    ClickOn("DevPanel/OpenButton");
    EXPECT_EQ(Get<engine::InputField>("DevPanel/Panel/CurrentMoney")->text(), "41.5");
    // The panel outlives the menu, and the day that starts is day 3.
    auto recorder = std::make_unique<engine::RecordingAnalytics>();
    // The pointer is taken before the move below empties recorder. The new recorder goes in just
    // before the day loads, so its first event must be that day's level_start with number 3.
    engine::RecordingAnalytics* events = recorder.get();
    engine->SetAnalytics(std::move(recorder), nullptr);
    LoadContentScene("Day");
    StepFrames(3);
    EXPECT_TRUE(PanelShown());
    // The key begins with the day's number, so a 1 under it also shows that day 3 was begun and
    // not the 7 stored at the start.
    EXPECT_EQ(SaveStore::GetInt("3DayTry"), 1);
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events.front().first, "level_start");
    EXPECT_EQ(std::get<int>(*scalestest::Param(events->events.front().second, "level_number")), 3);
}

// Every ingredient of the game data, by its asset name ("kitchen/Sugar").
std::vector<std::string> ShippedIngredients() {
    std::vector<std::string> out;
    const auto dir = std::filesystem::path(CW_SOURCE_DIR) / "content" / "assets";
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        // The arguments mean no callback, no exceptions, and comments allowed. A file that does
        // not parse gives a discarded value, which is not an object, so the next check passes over
        // it.
        const auto j = nlohmann::json::parse(in, nullptr, false, true);
        if (j.is_object() && j.value("type", "") == "Cooking::Ingredient")
            out.push_back(std::filesystem::relative(f.path(), dir).replace_extension().generic_string());
    }
    // Directory iteration has no fixed order, so the names are sorted here and the panel's list is
    // sorted by the test before the two are compared.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(DevPanelTest, UnlockingTheIngredientsFillsAnOpenKitchensShelfAtOnce) {
    OpenMenu(true);
    TypeInto("Canvas/DevAccess", kCode);
    ASSERT_TRUE(PanelShown());
    // The panel knows every ingredient there is.
    std::vector<std::string> listed;
    for (const Cooking::Ingredient* i : DevPanel::Instance->AllIngredients) {
        ASSERT_NE(i, nullptr);
        listed.push_back(i->id);
    }
    std::sort(listed.begin(), listed.end());
    const std::vector<std::string> shipped = ShippedIngredients();
    // The lower bound keeps the comparison from passing on two empty lists, and still lets the
    // game data gain ingredients without a change here.
    ASSERT_GE(shipped.size(), 14u);
    EXPECT_EQ(listed, shipped);

    // A kitchen on a fresh save shows an empty shelf; the panel's button fills it.
    LoadContentScene("Kitchen");
    StepFrames(3);
    Cooking::IngredientsStorage* shelf = nullptr;
    // The shelf is searched for by type through the scene's roots, and the first one found is
    // kept, so the test does not depend on its path.
    for (auto& root : engine->scene().roots())
        if (!shelf) shelf = root->GetComponentInChildren<Cooking::IngredientsStorage>();
    ASSERT_NE(shelf, nullptr);
    // Counts the active presenters anew at each call, adding 1 for each, so it can be used both
    // before and after the unlocking.
    auto shownSlots = [&] {
        int n = 0;
        for (const auto* p : shelf->_ingredientPresenters) n += p->gameObject().activeSelf();
        return n;
    };
    // Everything must be locked at this point, or a full shelf after the click would not show that
    // the button filled it.
    for (const Cooking::Ingredient* i : shelf->_ingredients) ASSERT_FALSE(i->IsUnlock()) << i->NameEng();
    EXPECT_EQ(shownSlots(), 0);
    ClickOn("DevPanel/OpenButton");
    ClickOn("DevPanel/Panel/Ingredients");
    StepFrames(2);
    for (const Cooking::Ingredient* i : DevPanel::Instance->AllIngredients) EXPECT_EQ(SaveStore::GetInt(i->UnlockKey()), 1) << i->NameEng();
    // The kitchen has not been loaded again since the click, so the open shelf itself must have
    // shown one slot for each of its ingredients.
    EXPECT_EQ(shownSlots(), static_cast<int>(shelf->_ingredients.size()));
    // Gone with the kitchen, its shelf is no longer called.
    LoadContentScene("emptymenu");
    StepFrames(2);
    // The hook must be empty once the kitchen is left. The shelf pointer belongs to the scene that
    // was left and must not be used from here on.
    EXPECT_FALSE(DevPanel::UnlockIngredientsHook);
}

}  // namespace
