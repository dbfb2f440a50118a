/*
 * Drives a rewarded video from load to outcome by listening to the ad network's events. Initialize
 * subscribes and starts the first load, Show opens a new round by resetting the flags, and the
 * network's callbacks settle it. _triggeredOnce marks a round as settled, so whichever of reward,
 * close or failed show comes first decides it. _mine tells this wrapper's video from one that
 * others showed on the same unit. A close or a failed show starts the next load.
 */
#include "game/services/RewardedAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/LocalAdNetwork.h"
#include "game/services/AdReports.h"

std::string RewardedAds::Unit() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->build().GetString("adUnitId") : std::string{};
}

// The exponent is held within 0 to 6: attempt 0 gives 1 s, 3 gives 8 s, and 7 or more stays at 64
// s.
double RewardedAds::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, std::max(0, attempt))); }

void RewardedAds::Initialize() {
    // A second call returns here, so no event is subscribed twice. If no network is found, _net
    // stays null and a later call can try again.
    if (_net) return;
    _net = engine::LocalAdNetwork::Current();
    if (!_net) return;
    auto life = lifeToken();
    // The handlers test the life token before they use this, then let through only events that
    // carry the build's own unit.
    _tLoaded = _net->fetched += [this, life](const std::string& u) { if (!life.expired() && u == Unit()) OnLoaded(); };
    _tLoadFailed = _net->fetchFailed += [this, life](const std::string& u, engine::AdFailure) {
        if (!life.expired() && u == Unit()) OnLoadFailed();
    };
    _tOpened = _net->opened += [this, life](const std::string& u) { if (!life.expired() && u == Unit()) OnDisplayed(); };
    _tTapped = _net->tapped += [this, life](const std::string& u) { if (!life.expired() && u == Unit()) OnClicked(); };
    _tRewarded = _net->rewarded += [this, life](const std::string& u, const std::string&, int) {
        if (!life.expired() && u == Unit()) OnReward();
    };
    _tClosed = _net->closed += [this, life](const std::string& u) { if (!life.expired() && u == Unit()) OnHidden(); };
    _tPresentFailed = _net->presentFailed += [this, life](const std::string& u, engine::AdFailure) {
        if (!life.expired() && u == Unit()) OnDisplayFailed();
    };
    LoadRewardedAd();
}

void RewardedAds::LoadRewardedAd() {
    if (_net) _net->Fetch(Unit());
}

bool RewardedAds::IsReady() const { return _net && _net->HasVideo(Unit()); }

void RewardedAds::SetAnalyticsData(engine::AnalyticsParams adsAvailable, engine::AnalyticsParams adsStarted,
                                   engine::AnalyticsParams adsClicked, engine::AnalyticsParams adsCanceled,
                                   engine::AnalyticsParams adsWatched) {
    AdsAvailable = std::move(adsAvailable);
    AdsStarted = std::move(adsStarted);
    AdsClicked = std::move(adsClicked);
    AdsCanceled = std::move(adsCanceled);
    AdsWatched = std::move(adsWatched);
}

void RewardedAds::Show() {
    AdReports::Report("video_ads_available", AdsAvailable);
    // The round has to be open before the video is presented. Without a network OnDisplayFailed
    // runs at once, and it calls OnShowFailed only when _mine is set and the round is unsettled.
    isClicked = isWatched = isCanceled = false;
    _triggeredOnce = false;
    _mine = true;
    if (_net) _net->Present(Unit());
    else OnDisplayFailed();
}

void RewardedAds::ClearEvents() {
    OnReciveReward.Clear();
    OnDismissed.Clear();
    OnShowFailed.Clear();
}

void RewardedAds::OnLoaded() { retryAttempt = 0; }

void RewardedAds::OnLoadFailed() {
    // Raised before the delay is worked out, so the first failure waits 2 s, not 1. OnLoaded sets
    // the count back to 0.
    ++retryAttempt;
    nextRetrySeconds = RetryDelay(retryAttempt);
    StartRoutine(RetryLater(nextRetrySeconds));
}

engine::Routine RewardedAds::RetryLater(double seconds) {
    co_await engine::WaitRealSeconds{static_cast<float>(seconds)};
    LoadRewardedAd();
}

// Videos that another wrapper showed are not reported here.
void RewardedAds::OnDisplayed() {
    if (_mine) AdReports::Report("video_ads_started", AdsStarted);
}

void RewardedAds::OnClicked() {
    if (!_mine) return;
    // Only the first click is reported, and none after the reward.
    if (!isWatched && !isClicked) AdReports::Report("video_ads_watch", AdsClicked);
    isClicked = true;
}

void RewardedAds::OnReward() {
    // A second reward, or one that comes after the close, ends here and pays nothing.
    if (_triggeredOnce) return;
    OnReciveReward.Invoke();
    ClearEvents();
    // After a click "video_ads_watch" has already gone out for this video, so the watched report
    // is left out.
    if (!isClicked) AdReports::Report("video_ads_watch", AdsWatched);
    _triggeredOnce = true;
    isWatched = true;
}

void RewardedAds::OnHidden() {
    // Only a close without a reward counts as a dismissal. After a reward, just the reset of _mine
    // and the next load remain.
    if (!_triggeredOnce) {
        OnDismissed.Invoke();
        ClearEvents();
        if (!isWatched && !isCanceled) AdReports::Report("video_ads_watch", AdsCanceled);
        isCanceled = true;
        _triggeredOnce = true;
    }
    _mine = false;
    LoadRewardedAd();
}

void RewardedAds::OnDisplayFailed() {
    // Copied before the reset, because the test below must still know whose video failed.
    const bool mine = _mine;
    _mine = false;
    if (mine && !_triggeredOnce) {
        _triggeredOnce = true;
        OnShowFailed.Invoke();
    }
    ClearEvents();
    LoadRewardedAd();
}

void RewardedAds::Unsubscribe() {
    if (!_net) return;
    _net->fetched -= _tLoaded;
    _net->fetchFailed -= _tLoadFailed;
    _net->opened -= _tOpened;
    _net->tapped -= _tTapped;
    _net->rewarded -= _tRewarded;
    _net->closed -= _tClosed;
    _net->presentFailed -= _tPresentFailed;
    // Makes initialized() false and a second Unsubscribe harmless; Initialize could then subscribe
    // again.
    _net = nullptr;
}

void RewardedAds::OnDestroy() { Unsubscribe(); }

void RewardedAds::Bind(engine::ClassBinder<RewardedAds>& b) {
    b.method("Initialize", &RewardedAds::Initialize);
    b.method("LoadRewardedAd", &RewardedAds::LoadRewardedAd);
    b.method("Show", &RewardedAds::Show);
    b.method("ClearEvents", &RewardedAds::ClearEvents);
}
ENGINE_REGISTER_COMPONENT(RewardedAds);
