#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/Analytics.h"

namespace engine {
class AdNetwork;
}

// One rewarded video at a time from the build's ad unit: loads it, retries failed loads with a
// growing wait, shows it and turns the network's events into one reward or one dismissal for the
// caller of the current video. The caller's listeners are dropped after every video.
class RewardedAds : public engine::Component {
public:
    int retryAttempt = 0;
    // True until the first Show, so that events of videos shown by others do nothing here.
    bool isClicked = true;
    bool isWatched = true;
    bool isCanceled = true;
    bool TriggeredOnce() const { return _triggeredOnce; }
    void TriggeredOnce(bool value) { _triggeredOnce = value; }

    std::optional<engine::AnalyticsParams> AdsAvailable, AdsStarted, AdsClicked, AdsCanceled, AdsWatched;

    engine::Event<> OnReciveReward;
    engine::Event<> OnDismissed;
    // The video could not be shown: neither the reward nor the dismissal comes.
    engine::Event<> OnShowFailed;

    void Initialize();
    void LoadRewardedAd();
    bool IsReady() const;
    void SetAnalyticsData(engine::AnalyticsParams adsAvailable, engine::AnalyticsParams adsStarted,
                          engine::AnalyticsParams adsClicked, engine::AnalyticsParams adsCanceled,
                          engine::AnalyticsParams adsWatched);
    void Show();
    void ClearEvents();

    // The wait before the next load after `attempt` failures in a row: 2, 4, ... 64 s.
    static double RetryDelay(int attempt);
    // The wait of the retry scheduled last (0 before any failure).
    double nextRetrySeconds = 0;
    bool initialized() const { return _net != nullptr; }

    // The build's rewarded unit.
    static std::string Unit();

    void OnDestroy() override;
    static void Bind(engine::ClassBinder<RewardedAds>& b);

private:
    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayed();
    void OnClicked();
    void OnReward();
    void OnHidden();
    void OnDisplayFailed();
    void Unsubscribe();
    engine::Routine RetryLater(double seconds);

    bool _triggeredOnce = true;
    bool _mine = false;  // the video on the screen was shown by this wrapper
    engine::AdNetwork* _net = nullptr;
    std::uint64_t _tLoaded = 0, _tLoadFailed = 0, _tOpened = 0, _tTapped = 0, _tRewarded = 0, _tClosed = 0, _tPresentFailed = 0;
};
