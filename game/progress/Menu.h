#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine
class DailyGifts;

// The controller of the menu scene: prepares a fresh installation (first day, language, terms of
// use, the first-start defaults of the shop's items), keeps the music and sound switches and
// leaves for the game, the upgrades shop or any scene a button names.
class Menu : public engine::Component, public ILanguageFollower {
public:
    engine::GameObject* DailyGiftsWindow = nullptr;
    DailyGifts* Gifts = nullptr;
    engine::Image* Screen = nullptr;           // dims the menu behind an open window
    engine::Text* Days = nullptr;              // the day number
    engine::Button* CookieTron = nullptr;      // opens the cookie machine
    engine::GameObject* PrivacyPolicy = nullptr;  // the terms-of-use panel
    engine::AudioSource* Music = nullptr;
    engine::Toggle* MusicToggle = nullptr;
    engine::Toggle* SoundsToggle = nullptr;
    engine::GameObject* UnitsDropdown = nullptr;
    engine::AudioSource* ClickSound = nullptr;  // plays its clip once per PlayClick
    // Shown for a few seconds when a scene the menu opens does not load (damaged game data).
    engine::GameObject* LoadFailedMessage = nullptr;
    static constexpr double kLoadFailedSeconds = 6.0;

    // The player's money, the store's "Money".
    float StoredMoney() const;
    void StoredMoney(float value);

    // "Language" from the device: 1 for Russian, Ukrainian and Belarusian, else 0.
    static void DetermineLanguage();
    // Writes every first-start default that is missing from the store.
    static void SetDefaultPPs();
    // Finishes the count of a day settled just before a stop, and repairs a day number below 1.
    static void RepairDayCount();

    void TryOpenTerms();
    void AcceptTerms();
    void LoadMusicAndSound();
    void MuteMusic();
    void MuteSounds();
    void PlayClick();
    void Play();
    void OpenShop();
    void LoadLevel(std::string SceneName);
    void OpenULR(std::string url);
    void OpenWindow(engine::GameObject* Window);
    void CloseWindow(engine::GameObject* Window);
    void AddMoney(int Amount);
    void DeleteSave();
    void DeleteEverything();
    // The units row follows a language switch.
    void LanguageChanged() override;

    static void Bind(engine::ClassBinder<Menu>& b);

protected:
    // The start-up sequence.
    void Awake() override;
    void Update() override;

private:
    // Asks for the scene; if the menu is still here a frame later, the load failed.
    void OpenScene(const std::string& name);

    std::string _requestedScene;
    std::int64_t _requestFrame = 0;
    double _messageUntil = 0;

    engine::Tween _screenTween;
    std::unordered_map<engine::GameObject*, engine::Tween> _windowTweens;
};
