#pragma once
#include <cstdint>
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/story/dialogue/LocalisedText.h"

namespace engine {
class AdNetwork;
class Button;
class Text;
}  // namespace engine
class EndDayScreen;

// The end-of-day button that pays the day's total once more for a watched rewarded video (or
// gives back half of a loss), once per game day. It drives the ad network itself.
class DoubleUpRevenueBtn : public engine::Component {
public:
    engine::Button* myButton = nullptr;
    ::EndDayScreen* endDayScreen = nullptr;
    float Revenue = 0;
    engine::GameObject* WholeBtn = nullptr;
    std::string rewardedAdUnitId;  // empty: the build's unit
    int retryAttempt = 0;
    bool isClicked = true;
    bool isWatched = true;
    bool isCanceled = true;
    bool TriggeredOnce = true;

    // What the player is told when no bonus comes, and when it came ("{0}" is the amount).
    engine::Text* Notice = nullptr;
    LocalisedText ClosedText{"Видео закрыто раньше конца: бонуса нет.", "The video was closed early: no bonus."};
    LocalisedText FailedText{"Видео не показалось: бонуса нет.", "The video could not be shown: no bonus."};
    LocalisedText OfflineText{"Нет сети: видео сейчас недоступно.", "No network: no videos right now."};
    LocalisedText PaidText{"Бонус получен: {0}", "Bonus received: {0}"};

    void EnableButton();
    void DisableButton();
    void TryToActivateDoubleButton();
    void ShowRewardedVideo();
    void LoadRewardedAd();
    // The wait of the reload scheduled last.
    double nextRetrySeconds = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<DoubleUpRevenueBtn>& b);

private:
    std::string Unit() const;
    void Subscribe();
    void Unsubscribe();
    void OnLoadFailed();
    void OnDisplayed();
    void OnClicked();
    void OnHidden();
    void OnDisplayFailed();
    void OnReward();
    void Say(const std::string& text);
    engine::Routine RetryLater(double seconds);

    engine::AdNetwork* _net = nullptr;
    bool _mine = false;
    bool _offlineShown = false;
    std::uint64_t _tLoaded = 0, _tLoadFailed = 0, _tPresentFailed = 0, _tOpened = 0, _tTapped = 0, _tClosed = 0, _tRewarded = 0;
};
