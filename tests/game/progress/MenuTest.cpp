/*
 * Drives the menu scene with clicks and stepped time, then checks what it wrote to the save store,
 * what it shows and which scene comes next. A typical test fills the store and sets the device
 * language, calls OpenMenu to load the scene, and looks objects up by path. The store is the state
 * that links the steps: it outlives RestartEngine, so the loops that need a fresh save clear it
 * themselves. A store without "Days" or "AcceptTerms" brings up the terms panel, which takes the
 * clicks, so tests that click the menu store one of them or accept the terms first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/progress/Menu.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "tests/support/CaseName.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::SystemLanguage;

// The menu scene as the player meets it: started with a given store and device, driven by clicks.
class MenuTest : public cwtest::SceneFixture {
protected:
    // Store values and the device language have to be set before this call, because the menu reads
    // them as it starts. The gift time is written only when "Days" exists, so a first start gets
    // no extra key and the exact key counts in the tests below hold.
    void OpenMenu() {
        // Today's gift was already taken: its window would cover the menu these tests drive.
        if (SaveStore::HasKey("Days") && !SaveStore::HasKey("LastGiftTime"))
            SaveStore::SetString("LastGiftTime", engine::FormatGeneral(device->Now()));
        LoadContentScene("emptymenu");
        StepFrames(1);
    }
    // Clicks the settings button and waits for the window to open.
    void OpenSettings() {
        ClickOn("Canvas/SettingsButton");
        // The opening animation is finished after 0.3 seconds, so 0.4 leaves the window at full
        // size before anything in it is clicked.
        StepSeconds(0.4);
    }
    // False for an object that is missing, inactive, or under an inactive parent. A control inside
    // a window therefore reads as not shown until that window is open.
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string DayText() const { return Get<engine::Text>("Canvas/DayBadge/Number")->text(); }
    std::string Label(const std::string& path) const { return Get<engine::Text>(path)->text(); }
    std::string SceneName() const { return engine->scene().name(); }
    std::vector<std::string> Keys() const { return engine->store().Keys(); }
};

TEST_F(MenuTest, FirstStartWritesDayLanguageSwitchesAndDefaults) {
    device->SetLanguage(SystemLanguage::English);
    OpenMenu();

    EXPECT_EQ(SaveStore::GetInt("Days"), 1);
    EXPECT_EQ(DayText(), "1");
    EXPECT_EQ(SaveStore::GetInt("Language"), 0);
    EXPECT_EQ(SaveStore::GetInt("Music"), 1);
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 1);

    struct { const char* key; int value; } defaults[] = {
        {"Walls0", 1}, {"TipsBoxes0", 1}, {"SelectedMusic0", 1}, {"Music0", 1},
        {"SelectedWalls", 0}, {"Selectedthird", 0}, {"Parket", 0}, {"Scales6", 0},
        {"Scales7", -1}, {"Candy3", -1}, {"Candy14", -1}, {"TipsBoxes11", -1}, {"CandyCookie", -1},
        {"Paint10", -1}, {"Candy15", -1}, {"third5", -1},
    };
    for (auto& d : defaults) {
        // GetInt returns 0 for a key that was never written, so the rows expecting 0 would pass on
        // an empty store without this check.
        EXPECT_TRUE(SaveStore::HasKey(d.key)) << d.key;
        EXPECT_EQ(SaveStore::GetInt(d.key), d.value) << d.key;
    }
    // Family members outside the table stay unwritten and read as on sale.
    for (const char* absent : {"Candy1", "Candy2", "Candy16", "TipsBoxes4", "Walls1", "AcceptTerms", "Money"})
        EXPECT_FALSE(SaveStore::HasKey(absent)) << absent;
    // The 67 defaults plus "Days", "Language", "Music" and "Sounds".
    EXPECT_EQ(Keys().size(), 71u);

    EXPECT_TRUE(Shown("Canvas/PrivacyPolicy"));
}

TEST_F(MenuTest, AcceptingTheTermsHidesThePanelForGood) {
    OpenMenu();
    ASSERT_TRUE(Shown("Canvas/PrivacyPolicy"));
    ClickOn("Canvas/PrivacyPolicy/Panel/AcceptButton");
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    EXPECT_EQ(SaveStore::GetInt("AcceptTerms"), 1);

    // The first OpenMenu stored "Days", so the second one counts as a later start and also writes
    // the gift time.
    RestartEngine();
    OpenMenu();
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
}

TEST_F(MenuTest, TheTermsPanelTakesThePressesWhileShown) {
    OpenMenu();
    ClickOn("Canvas/PlayButton");  // under the panel
    EXPECT_EQ(SceneName(), "emptymenu");
}

// A stored day is enough to keep the panel away, and the menu does not write "AcceptTerms" on the
// player's behalf. Many tests below rely on this: they store only "Days" and can click the menu at
// once.
TEST_F(MenuTest, LaterStartsDoNotAskForTheTerms) {
    SaveStore::SetInt("Days", 5);
    SaveStore::SetInt("Language", 0);
    OpenMenu();
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    EXPECT_EQ(DayText(), "5");
    EXPECT_FALSE(SaveStore::HasKey("AcceptTerms"));
}

// One device language and what a first start makes of it. The stored field is the expected
// "Language" value, 1 for Russian labels and 0 for English. The units field says whether the
// weight-unit dropdown is active once the settings are open.
struct LanguageCase {
    const char* name;
    SystemLanguage device;
    int stored;
    const char* play;
    bool units;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// LanguageCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "device language " << static_cast<int>(c.device); }

class MenuLanguageTest : public MenuTest, public ::testing::WithParamInterface<LanguageCase> {};

// The store is empty here, so the terms panel is up and must be accepted before the settings
// button can receive its click.
TEST_P(MenuLanguageTest, DeviceLanguagePicksTheLanguageOfAFirstStart) {
    device->SetLanguage(GetParam().device);
    OpenMenu();
    EXPECT_EQ(SaveStore::GetInt("Language"), GetParam().stored);
    EXPECT_EQ(Label("Canvas/PlayButton/Label"), GetParam().play);
    // Units of weight can be chosen only in English.
    ClickOn("Canvas/PrivacyPolicy/Panel/AcceptButton");
    OpenSettings();
    EXPECT_TRUE(Shown("Canvas/SettingsWindow"));
    EXPECT_EQ(Shown("Canvas/SettingsWindow/UnitsRow/Dropdown"), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLanguageTest,
                         ::testing::Values(LanguageCase{"UkrainianDeviceGetsRussian", SystemLanguage::Ukrainian, 1, "Играть", false},
                                           LanguageCase{"BelarusianDeviceGetsRussian", SystemLanguage::Belarusian, 1, "Играть", false},
                                           LanguageCase{"RussianDeviceGetsRussian", SystemLanguage::Russian, 1, "Играть", false},
                                           LanguageCase{"EnglishDeviceGetsEnglish", SystemLanguage::English, 0, "Play", true},
                                           LanguageCase{"OtherDeviceGetsEnglish", SystemLanguage::Other, 0, "Play", true}),
                         cwtest::CaseName{});

// The stored 0 is also what GetInt gives for a missing key, so the value alone cannot tell chosen
// English from no choice at all. On this Russian device a wrong detection would show up as 1.
TEST_F(MenuTest, AChosenLanguageIsNotDetectedAgain) {
    SaveStore::SetInt("Days", 3);
    SaveStore::SetInt("Language", 0);
    device->SetLanguage(SystemLanguage::Russian);
    OpenMenu();
    EXPECT_EQ(SaveStore::GetInt("Language"), 0);
    EXPECT_EQ(Label("Canvas/PlayButton/Label"), "Play");
}

TEST_F(MenuTest, PlayOpensTheSlideShowOnDayOneAndTheDayOtherwise) {
    struct { int days; const char* scene; } cases[] = {{1, "SlideShow"}, {2, "Day"}, {11, "Day"}};
    for (auto& c : cases) {
        // Also removes the gift time of the previous round, which OpenMenu then writes again
        // because "Days" is set.
        SaveStore::DeleteAll();
        SaveStore::SetInt("AcceptTerms", 1);
        SaveStore::SetInt("Language", 0);
        SaveStore::SetInt("Days", c.days);
        OpenMenu();
        ClickOn("Canvas/PlayButton");
        EXPECT_EQ(SceneName(), c.scene) << "day " << c.days;
        // Arriving in a scene with the right name is not enough: every load error the engine
        // recorded counts as a failure of its own.
        for (auto& e : engine->lastLoadErrors()) ADD_FAILURE() << e;
    }
}

TEST_F(MenuTest, TheShopAndOtherScenesRememberTheMenuAsTheWayBack) {
    SaveStore::SetInt("Days", 2);
    // The cookie machine button is inactive unless this key is exactly 1, and the second half of
    // the test has to click it.
    SaveStore::SetInt("CookietronButton", 1);
    OpenMenu();
    ASSERT_EQ(SceneTransition::_PreviousSceneName, "");
    ClickOn("Canvas/ShopButton");
    EXPECT_EQ(SceneName(), "UpgradesScreen");
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "emptymenu");

    // The static name still holds "emptymenu" from the shop click. Without the reset the check
    // after the next click could pass on that old value.
    SceneTransition::Reset();
    OpenMenu();
    ClickOn("Canvas/CookieTron");
    // Expected in both branches below: the way back is recorded even when the load itself is
    // refused.
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "emptymenu");
    if (engine->build().IndexOf("Cookietron") >= 0) {
        EXPECT_EQ(SceneName(), "Cookietron");
    } else {
        // Until the cookie machine is built its load is refused, named in the log, and the menu stays.
        EXPECT_EQ(SceneName(), "emptymenu");
        ASSERT_FALSE(engine->lastLoadErrors().empty());
        EXPECT_NE(engine->lastLoadErrors()[0].find("'Cookietron'"), std::string::npos) << engine->lastLoadErrors()[0];
    }
}

TEST_F(MenuTest, PlayWithADamagedDayTellsThePlayerAndTheMenuStaysUsable) {
    const std::filesystem::path good = contentDir;
    // Three different ways to fail: JSON that ends inside a string, a number beyond the largest
    // double (about 1.8e308), and valid JSON whose top level is an array instead of an object. The
    // language alternates so that both translations of the message are checked.
    const struct {
        const char* damage;
        std::string sceneJson;
        int language;
    } cases[] = {
        {"cut short", R"({"objects": [{"name": "Main Camera", "comp)", 0},
        {"number out of range", R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})", 1},
        {"not an object", "[1, 2, 3]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Holds a full copy of the content, so only the copy's Day scene is overwritten. The
        // directory lives for one round of the loop, which is why contentDir goes back to the
        // original at the end.
        cwtest::TempDir copy;
        contentDir = copy.path() / "content";
        std::filesystem::copy(good, contentDir, std::filesystem::copy_options::recursive);
        cwtest::WriteFile(contentDir / "scenes" / "Day" / "scene.json", c.sceneJson);
        // The switch of contentDir comes first, so that the restarted engine runs on the damaged
        // copy.
        RestartEngine();
        SaveStore::SetInt("AcceptTerms", 1);
        SaveStore::SetInt("Language", c.language);
        // Any day after the first makes Play load the Day scene; day 1 would go to the slide show
        // and miss the damaged file.
        SaveStore::SetInt("Days", 3);
        OpenMenu();
        ASSERT_FALSE(Shown("Canvas/LoadFailedMessage"));

        ClickOn("Canvas/PlayButton");
        StepFrames(1);
        EXPECT_EQ(SceneName(), "emptymenu");
        ASSERT_FALSE(engine->lastLoadErrors().empty());
        EXPECT_NE(engine->lastLoadErrors()[0].find("scene.json"), std::string::npos) << engine->lastLoadErrors()[0];
        ASSERT_TRUE(Shown("Canvas/LoadFailedMessage"));
        const std::string message = Label("Canvas/LoadFailedMessage/Text");
        EXPECT_NE(message.find(c.language == 1 ? "повреждены" : "damaged"), std::string::npos) << message;
        // A failed load must not cost the player a day or advance the count.
        EXPECT_EQ(SaveStore::GetInt("Days"), 3);

        // The message goes after a while; the menu keeps working meanwhile.
        StepSeconds(Menu::kLoadFailedSeconds + 0.2);
        EXPECT_FALSE(Shown("Canvas/LoadFailedMessage"));
        // A second failed try has to bring the message back. The shop click that follows is made
        // while it is up, so the message must not take clicks meant for the buttons.
        ClickOn("Canvas/PlayButton");
        StepFrames(1);
        EXPECT_TRUE(Shown("Canvas/LoadFailedMessage"));
        ClickOn("Canvas/ShopButton");
        EXPECT_EQ(SceneName(), "UpgradesScreen");
        contentDir = good;
        RestartEngine();  // before the copy goes
    }
}

TEST_F(MenuTest, TheCookieMachineButtonShowsOnlyWhenOpened) {
    // Only a stored 1 shows the button. A missing key, 0 and 2 all hide it, so a test for "not
    // zero" would fail on the last row.
    struct { int stored; bool present; bool shown; } cases[] = {{0, false, false}, {0, true, false}, {1, true, true}, {2, true, false}};
    for (auto& c : cases) {
        SaveStore::DeleteAll();
        if (c.present) SaveStore::SetInt("CookietronButton", c.stored);
        OpenMenu();
        EXPECT_EQ(Shown("Canvas/CookieTron"), c.shown) << c.stored << (c.present ? "" : " (missing)");
    }
}

TEST_F(MenuTest, DeleteSaveLeavesOnlyTheTermsAndTheDeletionThenRestarts) {
    SaveStore::SetInt("Days", 9);
    SaveStore::SetFloat("Money", 250.5f);
    OpenMenu();
    // No terms were accepted in this save, so DeleteSave writes "AcceptTerms" itself instead of
    // carrying it over. No frame is stepped afterwards: the scene load is still pending, and the
    // store is seen before the restarted menu fills in its defaults.
    Get<Menu>("Menu")->DeleteSave();
    // Comparing vectors checks the order of the keys as well as their names.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"AcceptTerms", "DeleteProgress"}));
    EXPECT_EQ(SaveStore::GetInt("AcceptTerms"), 1);
    EXPECT_EQ(SaveStore::GetInt("DeleteProgress"), 1);
    EXPECT_TRUE(engine->loadPending());
}

TEST_F(MenuTest, DeletingTheProgressStartsANewGame) {
    // A player on day 9 who chose English on a Russian phone.
    device->SetLanguage(SystemLanguage::Russian);
    SaveStore::SetInt("Days", 9);
    SaveStore::SetInt("Language", 0);
    SaveStore::SetInt("AcceptTerms", 1);
    SaveStore::SetInt("Candy3", 1);
    SaveStore::SetFloat("Money", 250.5f);
    OpenMenu();
    EXPECT_EQ(DayText(), "9");

    OpenSettings();
    ClickOn("Canvas/SettingsWindow/DeleteButton");
    // Gives the settings window time to shrink away and the confirmation time to open, so that its
    // button can be clicked.
    StepSeconds(0.4);
    EXPECT_FALSE(Shown("Canvas/SettingsWindow"));
    ASSERT_TRUE(Shown("Canvas/ConfirmDelete"));
    Menu* before = Get<Menu>("Menu");
    ClickOn("Canvas/ConfirmDelete/EraseButton");

    // The menu has started again as on a first start.
    EXPECT_EQ(SceneName(), "emptymenu");
    // The old pointer is only compared, never followed, because the reload has put a new Menu in
    // its place.
    EXPECT_NE(Get<Menu>("Menu"), before);
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    EXPECT_EQ(DayText(), "1");
    EXPECT_EQ(SaveStore::GetInt("Days"), 1);
    // The choice of English was wiped with the rest, so the language is detected again and the
    // Russian device gives 1.
    EXPECT_EQ(SaveStore::GetInt("Language"), 1);
    EXPECT_EQ(Label("Canvas/PlayButton/Label"), "Играть");
    EXPECT_EQ(SaveStore::GetInt("Candy3"), -1);
    EXPECT_FALSE(SaveStore::HasKey("Money"));
    EXPECT_EQ(SaveStore::GetInt("DeleteProgress"), 1);
    EXPECT_EQ(Keys().size(), 73u);  // the first start's 71 keys, the terms and the deletion

    ClickOn("Canvas/PlayButton");
    EXPECT_EQ(SceneName(), "SlideShow");
}

TEST_F(MenuTest, CancellingTheDeletionKeepsTheProgress) {
    SaveStore::SetInt("Days", 4);
    SaveStore::SetInt("AcceptTerms", 1);
    OpenMenu();
    OpenSettings();
    ClickOn("Canvas/SettingsWindow/DeleteButton");
    StepSeconds(0.4);
    ClickOn("Canvas/ConfirmDelete/CancelButton");
    StepSeconds(0.4);
    EXPECT_FALSE(Shown("Canvas/ConfirmDelete"));
    // The dimming layer has to go with the last window, or it would stay over the menu.
    EXPECT_FALSE(Shown("Canvas/Screen"));
    EXPECT_EQ(SaveStore::GetInt("Days"), 4);
}

TEST_F(MenuTest, DeleteEverythingEmptiesTheStoreWithoutARestart) {
    SaveStore::SetInt("Days", 4);
    OpenMenu();
    // Unlike DeleteSave, this writes no keys back and requests no scene load, so the running menu
    // is left over an empty store.
    Get<Menu>("Menu")->DeleteEverything();
    EXPECT_TRUE(Keys().empty());
    EXPECT_FALSE(engine->loadPending());
}

TEST_F(MenuTest, MusicStoredOffStaysSilentUntilTheToggleIsTurnedOn) {
    SaveStore::SetInt("Days", 2);
    SaveStore::SetInt("Music", 0);
    OpenMenu();
    auto* music = Get<engine::AudioSource>("Menu/Music");
    auto* toggle = Get<engine::Toggle>("Canvas/SettingsWindow/MusicRow/Toggle");
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(toggle->isOn());
    // Starting the menu must leave a stored 0 alone; the default of 1 is for a missing key.
    EXPECT_EQ(SaveStore::GetInt("Music"), 0);

    OpenSettings();
    // The window has to be open for this check to mean anything, since under a closed window the
    // mark would read as not shown in either state.
    EXPECT_FALSE(Shown("Canvas/SettingsWindow/MusicRow/Toggle/Check"));
    ClickOn("Canvas/SettingsWindow/MusicRow/Toggle");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(SaveStore::GetInt("Music"), 1);
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(music->isPlaying());

    ClickOn("Canvas/SettingsWindow/MusicRow/Toggle");
    EXPECT_EQ(SaveStore::GetInt("Music"), 0);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(MenuTest, MusicPlaysWhenTheKeyIsMissingOrOn) {
    // A missing key counts as on and is written as 1 during the start, so both rounds end in the
    // same state.
    for (bool present : {false, true}) {
        SaveStore::DeleteAll();
        SaveStore::SetInt("Days", 2);
        if (present) SaveStore::SetInt("Music", 1);
        OpenMenu();
        EXPECT_TRUE(Get<engine::AudioSource>("Menu/Music")->isPlaying());
        EXPECT_TRUE(Get<engine::Toggle>("Canvas/SettingsWindow/MusicRow/Toggle")->isOn());
        EXPECT_EQ(SaveStore::GetInt("Music"), 1);
    }
}

TEST_F(MenuTest, ClicksSoundOnlyWhileSoundsAreOn) {
    SaveStore::SetInt("Days", 2);
    SaveStore::SetInt("Sounds", 0);
    OpenMenu();
    auto* click = Get<engine::AudioSource>("Menu/Click");
    auto* toggle = Get<engine::Toggle>("Canvas/SettingsWindow/SoundsRow/Toggle");
    EXPECT_FALSE(toggle->isOn());
    OpenSettings();
    // The settings button has just been clicked with sounds off, so a sound here would mean the
    // stored switch was ignored.
    EXPECT_EQ(click->oneShotsPlaying(), 0);

    ClickOn("Canvas/SettingsWindow/SoundsRow/Toggle");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 1);
    EXPECT_EQ(click->oneShotsPlaying(), 1);  // the toggle's own click, now that sounds are on

    StepSeconds(0.2);
    // The new state applies before the click would sound: switching on gave one click, and
    // switching off must give none.
    ClickOn("Canvas/SettingsWindow/SoundsRow/Toggle");
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 0);
    EXPECT_EQ(click->oneShotsPlaying(), 0);
}

// Defaults fill only the gaps. "Walls0" would get 1 but keeps its 0, "Scales6" would get 0 but
// keeps its 2, and the untouched "Candy4" gets -1.
TEST_F(MenuTest, StoredItemStatesAreKept) {
    SaveStore::SetInt("Candy3", 1);
    SaveStore::SetInt("Walls0", 0);
    SaveStore::SetInt("Scales6", 2);
    OpenMenu();
    EXPECT_EQ(SaveStore::GetInt("Candy3"), 1);
    EXPECT_EQ(SaveStore::GetInt("Walls0"), 0);
    EXPECT_EQ(SaveStore::GetInt("Scales6"), 2);
    EXPECT_EQ(SaveStore::GetInt("Candy4"), -1);
    // The three stored keys are among the 67 defaults, so the total stays at 67 plus the 4 start
    // keys.
    EXPECT_EQ(Keys().size(), 71u);
}

TEST_F(MenuTest, SettingsWindowOpensAndClosesOverTheDimmedMenu) {
    SaveStore::SetInt("Days", 2);
    OpenMenu();
    engine::GameObject* window = Find("Canvas/SettingsWindow");
    auto* screen = Get<engine::Image>("Canvas/Screen");
    EXPECT_FALSE(Shown("Canvas/Screen"));

    ClickOn("Canvas/SettingsButton");
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(Shown("Canvas/Screen"));
    // The window is active from the moment of the click but starts small, and it reaches full
    // scale within the 0.3 seconds stepped next.
    EXPECT_LT(window->transform().localScale().x, 1.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(screen->color.a, 0.57f);

    ClickOn("Canvas/SettingsWindow/CloseButton");
    // Closing runs the other way round: the object stays active while it shrinks and is switched
    // off only at the end, so code that tests activeSelf sees a closing window as open.
    EXPECT_TRUE(window->activeSelf());  // still shrinking
    StepSeconds(0.3);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(Shown("Canvas/Screen"));
    EXPECT_FLOAT_EQ(screen->color.a, 0.0f);
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 0.0f);
}

TEST_F(MenuTest, AWindowReopenedWhileClosingStaysOpen) {
    SaveStore::SetInt("Days", 2);
    OpenMenu();
    Menu* menu = Get<Menu>("Menu");
    engine::GameObject* window = Find("Canvas/SettingsWindow");
    menu->OpenWindow(window);
    StepSeconds(0.3);
    menu->CloseWindow(window);
    // Three frames leave the closing animation unfinished, so the reopening has to take over from
    // a half-closed window.
    StepFrames(3);
    menu->OpenWindow(window);
    // Longer than a whole closing takes. If the interrupted close were still running, it would
    // have switched the window and the dimming layer off by now.
    StepSeconds(0.5);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(Shown("Canvas/Screen"));
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Screen")->color.a, 0.57f);
}

TEST_F(MenuTest, OnlyWebAddressesAreOpened) {
    SaveStore::SetInt("Days", 2);
    OpenMenu();
    Menu* menu = Get<Menu>("Menu");
    // The last entry has an accepted scheme and is still refused, so checking how the address
    // begins is not enough; the characters after it count too.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.com/x", "https://example.com/a;rm -rf"})
        menu->OpenULR(bad);
    EXPECT_TRUE(device->OpenedURLs().empty());

    OpenSettings();
    ClickOn("Canvas/SettingsWindow/TermsButton");
    // The whole list is compared, so the button must open exactly one address and none of the
    // earlier ones may appear late.
    EXPECT_EQ(device->OpenedURLs(), (std::vector<std::string>{"https://example.com/counterweight/terms"}));
}

// StoredMoney reads without an argument and overwrites with one, while AddMoney adds to the stored
// value. The balance is not held at zero: 2.5 + 5 gives 7.5, and 7.5 - 10 gives -2.5.
TEST_F(MenuTest, MoneyIsTheStoredFloat) {
    SaveStore::SetFloat("Money", 2.5f);
    OpenMenu();
    Menu* menu = Get<Menu>("Menu");
    EXPECT_FLOAT_EQ(menu->StoredMoney(), 2.5f);
    menu->AddMoney(5);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 7.5f);
    menu->AddMoney(-10);
    EXPECT_FLOAT_EQ(menu->StoredMoney(), -2.5f);
    menu->StoredMoney(100);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 100.0f);
}

// A stop between the day's settlement and the end-of-day screen's count leaves the day settled and
// flagged. The next start counts it, so Play opens the next day and the money is paid only once.
TEST_F(MenuTest, ADaySettledButNotCountedIsCountedAtTheNextStart) {
    SaveStore::SetInt("AcceptTerms", 1);
    SaveStore::SetInt("Language", 0);
    SaveStore::SetInt("Days", 4);
    SaveStore::SetFloat("Money", 321.5f);
    SaveStore::SetFloat("Revenue", 40);
    SaveStore::SetInt("isAfterDay", 1);
    RestartEngine();  // the game was killed; a new process opens the same save

    OpenMenu();
    EXPECT_EQ(SaveStore::GetInt("Days"), 5);
    EXPECT_EQ(SaveStore::GetInt("isAfterDay"), 0);
    EXPECT_EQ(DayText(), "5");
    // The revenue of 40 is already part of this sum. Paying it again while counting the day would
    // give 361.5.
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 321.5f);
    ClickOn("Canvas/PlayButton");
    EXPECT_EQ(SceneName(), "Day");
    EXPECT_EQ(SaveStore::GetInt("Days"), 5);

    // Counted once: the next start finds nothing to count.
    RestartEngine();
    OpenMenu();
    EXPECT_EQ(SaveStore::GetInt("Days"), 5);
}

TEST_F(MenuTest, StoredDayNumbersOutOfRangeAreRepaired) {
    // The after field goes into "isAfterDay", and shown is the day expected both in the store and
    // on the badge. Values below 1 become 1. The smallest int is spelled as a subtraction because
    // 2147483648 does not fit an int literal before the minus is applied.
    struct { const char* name; int stored; int after; int shown; } cases[] = {
        {"Zero", 0, 0, 1},
        {"Negative", -2147483647 - 1, 0, 1},
        {"Largest", 2147483647, 0, 2147483647},
        {"LargestSettled", 2147483647, 1, 2147483647},  // the count stops at the limit
        {"Ordinary", 7, 0, 7},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStore::DeleteAll();
        SaveStore::SetInt("AcceptTerms", 1);
        SaveStore::SetInt("Days", c.stored);
        SaveStore::SetInt("isAfterDay", c.after);
        OpenMenu();
        EXPECT_EQ(SaveStore::GetInt("Days"), c.shown);
        EXPECT_EQ(DayText(), std::to_string(c.shown));
        // The flag is cleared even where the day could not advance, so a settled day at the limit
        // is not left waiting at every start.
        EXPECT_EQ(SaveStore::GetInt("isAfterDay"), 0);
    }
}

TEST(SaveStoreArithmetic, AddHoldsCountersAtTheIntLimits) {
    // The second operand is a long long, so a change far outside the int range can be passed and
    // the sum is held at the nearer limit. For example, 2147483600 + 1000 is 2147484600, which is
    // above 2147483647 and comes back as that limit. In the last row the limit applies to the true
    // sum, so a start at the smallest int still ends at the largest.
    struct { int a; long long b; int sum; } cases[] = {
        {1, 2, 3},
        {2147483647, 1, 2147483647},
        {2147483600, 1000, 2147483647},
        {-2147483647 - 1, -1, -2147483647 - 1},
        {5, -10, -5},
        {0, 9223372036854775807LL, 2147483647},
        {0, -9223372036854775807LL - 1, -2147483647 - 1},
        {-2147483647 - 1, 9223372036854775807LL, 2147483647},
    };
    for (auto& c : cases) EXPECT_EQ(SaveStore::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
