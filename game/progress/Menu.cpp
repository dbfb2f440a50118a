#include "game/progress/Menu.h"
#include "game/story/dialogue/LocalisedText.h"

#include <iterator>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/day/DayData.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "game/rewards/DailyGifts.h"

namespace {

constexpr float kWindowSeconds = 0.25f;
constexpr float kScreenAlpha = 0.57f;

// The first-start states of the shop's items: 1 owned, 0 on sale (or slot index 0), -1 locked.
constexpr std::pair<const char*, int> kDefaultPPs[] = {
    {"Walls0", 1}, {"Paint0", 1}, {"Tables0", 1}, {"first0", 1}, {"second0", 1}, {"third0", 1},
    {"Candy0", 1}, {"TipsBoxes0", 1}, {"SelectedMusic0", 1}, {"Music0", 1},

    {"SelectedWalls", 0}, {"SelectedPaint", 0}, {"SelectedTables", 0}, {"Selectedfirst", 0},
    {"Selectedsecond", 0}, {"Selectedthird", 0}, {"Lamp", 0}, {"Parket", 0}, {"WallSweet", 0},
    {"Panel", 0}, {"Scales6", 0},

    {"Scales7", -1}, {"Weights5", -1}, {"Lamp2", -1}, {"Lamp3", -1}, {"Lamp4", -1}, {"Lamp5", -1},
    {"Paint12", -1}, {"Paint13", -1}, {"Paint14", -1}, {"Paint15", -1}, {"Paint16", -1},
    {"Tables3", -1}, {"Tables4", -1},
    {"Candy3", -1}, {"Candy4", -1}, {"Candy5", -1}, {"Candy6", -1}, {"Candy7", -1}, {"Candy8", -1},
    {"Candy9", -1}, {"Candy10", -1}, {"Candy11", -1}, {"Candy12", -1}, {"Candy13", -1}, {"Candy14", -1},
    {"TipsBoxes2", -1}, {"TipsBoxes3", -1}, {"TipsBoxes5", -1}, {"TipsBoxes6", -1}, {"TipsBoxes7", -1},
    {"TipsBoxes9", -1}, {"TipsBoxes10", -1}, {"TipsBoxes11", -1},
    {"CandyCookie", -1}, {"Paint10", -1}, {"Candy15", -1}, {"Scales5", -1},
    {"first3", -1}, {"second3", -1}, {"third3", -1}, {"first4", -1}, {"second4", -1}, {"third4", -1},
    {"first5", -1}, {"second5", -1}, {"third5", -1},
};
static_assert(std::size(kDefaultPPs) == 67);

}  // namespace

// ---- start-up -------------------------------------------------------------------------------

// A day settled just before the game stopped was never counted by its end-of-day screen: count it
// now, or Play would open the same day again and pay it a second time. A day number below 1 (a
// damaged or hand-edited save) is day 1.
void Menu::RepairDayCount() {
    if (SaveStore::GetInt("Days") < 1) {
        engine::LogWarning("Menu: the stored day " + std::to_string(SaveStore::GetInt("Days")) + " is not a day; starting day 1");
        SaveStore::SetInt("Days", 1);
    }
    if (DayData::AfterDay()) {
        const int day = DayData::CountSettledDay();
        engine::LogInfo("Menu: day " + std::to_string(day) + " was settled but not counted; counted it");
    }
}

void Menu::Awake() {
    // 1. The cookie machine button only once the story opened the machine.
    if (CookieTron) CookieTron->gameObject().SetActive(SaveStore::GetInt("CookietronButton") == 1);

    // 2. A later start asks for today's gift; the first start sets up the language, the terms and day 1.
    if (SaveStore::HasKey("Days")) {
        RepairDayCount();
        if (Gifts) Gifts->TryGiveGift();
    } else {
        if (!SaveStore::HasKey("Language")) {
            DetermineLanguage();
            TryOpenTerms();
        }
        if (Days) Days->text("1");
        SaveStore::SetInt("Days", 1);
    }

    // 3. The day number.
    if (Days) Days->text(Format::General(SaveStore::GetInt("Days")));

    // 4.
    LoadMusicAndSound();

    // 5.
    SetDefaultPPs();

    // 6. Units can be chosen only in English.
    if (UnitsDropdown) UnitsDropdown->SetActive(!LocalisedText::IsRussian());
}

void Menu::LanguageChanged() {
    if (UnitsDropdown) UnitsDropdown->SetActive(!LocalisedText::IsRussian());
}

void Menu::DetermineLanguage() {
    engine::SystemLanguage language = engine::Engine::Get().device().Language();
    bool russian = language == engine::SystemLanguage::Russian || language == engine::SystemLanguage::Ukrainian ||
                   language == engine::SystemLanguage::Belarusian;
    SaveStore::SetInt("Language", russian ? 1 : 0);
}

void Menu::SetDefaultPPs() {
    for (const auto& [key, value] : kDefaultPPs)
        if (!SaveStore::HasKey(key)) SaveStore::SetInt(key, value);
}

// ---- terms, music and sound -----------------------------------------------------------------

void Menu::TryOpenTerms() {
    if (!SaveStore::HasKey("AcceptTerms") && PrivacyPolicy) PrivacyPolicy->SetActive(true);
}

void Menu::AcceptTerms() { SaveStore::SetInt("AcceptTerms", 1); }

void Menu::LoadMusicAndSound() {
    // A missing key means on.
    if (SaveStore::HasKey("Music") && SaveStore::GetInt("Music") != 1) {
        if (Music) Music->enabled(false);
        if (MusicToggle) MusicToggle->SetIsOnWithoutNotify(false);
    } else {
        if (Music) Music->enabled(true);
        if (MusicToggle) MusicToggle->SetIsOnWithoutNotify(true);
        SaveStore::SetInt("Music", 1);
    }

    if (SaveStore::HasKey("Sounds") && SaveStore::GetInt("Sounds") != 1) {
        if (SoundsToggle) SoundsToggle->SetIsOnWithoutNotify(false);
    } else {
        if (SoundsToggle) SoundsToggle->SetIsOnWithoutNotify(true);
        SaveStore::SetInt("Sounds", 1);
    }
}

void Menu::MuteMusic() {
    if (!Music) return;
    bool playing = Music->enabled();
    SaveStore::SetInt("Music", playing ? 0 : 1);
    Music->enabled(!playing);
}

void Menu::MuteSounds() {
    if (SoundsToggle) SaveStore::SetInt("Sounds", SoundsToggle->isOn() ? 1 : 0);
}

void Menu::PlayClick() {
    if (ClickSound && ClickSound->clip && SaveStore::GetInt("Sounds") == 1) ClickSound->PlayOneShot(ClickSound->clip);
}

// ---- leaving the menu -----------------------------------------------------------------------

void Menu::Play() {
    // A new game opens with the story's first slide show.
    std::string day = Days ? Days->text() : Format::General(SaveStore::GetInt("Days"));
    OpenScene(day == "1" ? "SlideShow" : "Day");
}

void Menu::OpenShop() { LoadLevel("UpgradesScreen"); }

void Menu::LoadLevel(std::string SceneName) {
    SceneTransition::_PreviousSceneName = "emptymenu";
    OpenScene(SceneName);
}

void Menu::OpenScene(const std::string& name) {
    _requestedScene = name;
    _requestFrame = engine::Time::frameCount();
    engine::SceneManager::LoadScene(name);
}

// The engine loads a requested scene at the end of the frame and keeps the menu when the load
// fails (its errors are in the log): the player is told, and the menu stays usable.
void Menu::Update() {
    const double now = engine::Time::unscaledTimeAsDouble();
    if (!_requestedScene.empty() && engine::Time::frameCount() > _requestFrame) {
        engine::LogError("Menu: scene " + _requestedScene + " did not load; telling the player");
        _requestedScene.clear();
        if (LoadFailedMessage) {
            LoadFailedMessage->SetActive(true);
            _messageUntil = now + kLoadFailedSeconds;
        }
    }
    if (LoadFailedMessage && LoadFailedMessage->activeSelf() && now >= _messageUntil) LoadFailedMessage->SetActive(false);
}

void Menu::OpenULR(std::string url) {
    if (!engine::Engine::Get().device().OpenURL(url)) engine::LogWarning("menu: address not opened: " + url);
}

// ---- windows --------------------------------------------------------------------------------

void Menu::OpenWindow(engine::GameObject* Window) {
    // A window opened while its closing still runs stays open: the closing tweens are dropped.
    if (Screen) {
        _screenTween.Kill();
        Screen->gameObject().SetActive(true);
        _screenTween = engine::Tweens::Fade(Screen, kScreenAlpha, kWindowSeconds);
    }
    if (Window) {
        _windowTweens[Window].Kill();
        Window->SetActive(true);
        Window->transform().localScale({0, 0, 0});
        _windowTweens[Window] = engine::Tweens::Scale(&Window->transform(), 1, kWindowSeconds);
    }
}

void Menu::CloseWindow(engine::GameObject* Window) {
    if (Screen) {
        _screenTween.Kill();
        engine::GameObject* screen = &Screen->gameObject();
        _screenTween = engine::Tweens::Fade(Screen, 0, kWindowSeconds).Then([screen] { screen->SetActive(false); });
    }
    if (Window) {
        _windowTweens[Window].Kill();
        _windowTweens[Window] =
            engine::Tweens::Scale(&Window->transform(), 0, kWindowSeconds).Then([Window] { Window->SetActive(false); });
    }
}

// ---- money and progress ---------------------------------------------------------------------

float Menu::StoredMoney() const { return SaveStore::GetFloat("Money"); }

void Menu::StoredMoney(float value) { SaveStore::SetFloat("Money", value); }

void Menu::AddMoney(int Amount) { StoredMoney(StoredMoney() + static_cast<float>(Amount)); }

void Menu::DeleteSave() {
    // 1-3. Nothing but the accepted terms and the deletion itself is left.
    SaveStore::DeleteAll();
    AcceptTerms();
    SaveStore::SetInt("DeleteProgress", 1);
    // 4. The first scene of the build starts the game afresh.
    engine::SceneManager::LoadScene(0);
}

void Menu::DeleteEverything() { SaveStore::DeleteAll(); }

void Menu::Bind(engine::ClassBinder<Menu>& b) {
    b.field("DailyGiftsWindow", &Menu::DailyGiftsWindow)
        .field("Gifts", &Menu::Gifts)
        .field("Screen", &Menu::Screen)
        .field("Days", &Menu::Days)
        .field("CookieTron", &Menu::CookieTron)
        .field("PrivacyPolicy", &Menu::PrivacyPolicy)
        .field("Music", &Menu::Music)
        .field("MusicToggle", &Menu::MusicToggle)
        .field("SoundsToggle", &Menu::SoundsToggle)
        .field("UnitsDropdown", &Menu::UnitsDropdown)
        .field("ClickSound", &Menu::ClickSound)
        .field("LoadFailedMessage", &Menu::LoadFailedMessage)
        .method("TryOpenTerms", &Menu::TryOpenTerms)
        .method("AcceptTerms", &Menu::AcceptTerms)
        .method("LoadMusicAndSound", &Menu::LoadMusicAndSound)
        .method("MuteMusic", &Menu::MuteMusic)
        .method("MuteSounds", &Menu::MuteSounds)
        .method("PlayClick", &Menu::PlayClick)
        .method("Play", &Menu::Play)
        .method("OpenShop", &Menu::OpenShop)
        .method("LoadLevel", &Menu::LoadLevel)
        .method("OpenULR", &Menu::OpenULR)
        .method("OpenWindow", &Menu::OpenWindow)
        .method("CloseWindow", &Menu::CloseWindow)
        .method("AddMoney", &Menu::AddMoney)
        .method("DeleteSave", &Menu::DeleteSave)
        .method("DeleteEverything", &Menu::DeleteEverything)
        // The start-up runs before any other component of the menu wakes (its labels read the
        // language it writes).
        .order(-100);
}
ENGINE_REGISTER_COMPONENT(Menu);
