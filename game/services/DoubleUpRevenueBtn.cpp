/*
 * Carries a rewarded video offer from the end-of-day screen to the payout. The screen's events
 * show the button, Update keeps it clickable only while the network has a video for its unit, and
 * a click subscribes to the network and presents the video. The network's events then drive the
 * rest: a reward pays and hides the button, while closing or failing to show informs the player
 * and asks for the next video. TriggeredOnce lets a showing be settled a single time, and _mine
 * marks a showing that this button started.
 */
#include "game/services/DoubleUpRevenueBtn.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/EndDayScreen.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/services/AdReports.h"
#include "game/services/RewardedAds.h"

namespace {
constexpr const char* kPlacement = "get_money";

// Puts the value in place of the first "{0}"; a pattern without one comes back unchanged.
std::string Fill(const std::string& pattern, const std::string& value) {
    std::string s = pattern;
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, value);
    return s;
}
}  // namespace

std::string DoubleUpRevenueBtn::Unit() const { return rewardedAdUnitId.empty() ? RewardedAds::Unit() : rewardedAdUnitId; }

void DoubleUpRevenueBtn::Awake() {
    if (!myButton) myButton = gameObject().GetComponent<engine::Button>();
    if (myButton) {
        auto life = lifeToken();
        // The listener captures a bare this, so it checks the life token in case the button
        // outlives this component.
        myButton->onClick.AddListener([this, life] {
            if (!life.expired()) ShowRewardedVideo();
        });
    }
    if (endDayScreen) {
        auto life = lifeToken();
        endDayScreen->Reloaded += [this, life] {
            if (!life.expired()) TryToActivateDoubleButton();
        };
        // Here the button is shown without the stored-day check that Reloaded goes through.
        endDayScreen->DaysIncreased += [this, life] {
            if (!life.expired()) EnableButton();
        };
    }
    // Starts hidden; one of the screen's events has to bring the button back.
    DisableButton();
    _net = engine::LocalAdNetwork::Current();
    if (Notice) Notice->text("");
}

void DoubleUpRevenueBtn::Update() {
    const bool ready = _net && _net->HasVideo(Unit());
    if (myButton) myButton->interactable(ready);
    // Without a network no video can come: the player is told so while the button waits.
    const bool offline = !ready && WholeBtn && WholeBtn->activeSelf() && !engine::Engine::Get().device().InternetReachable();
    // Writing only when the state flips keeps the closed, failed or paid message from being wiped
    // on every frame.
    if (offline != _offlineShown) {
        _offlineShown = offline;
        Say(offline ? OfflineText.Get() : "");
    }
}

void DoubleUpRevenueBtn::EnableButton() {
    if (WholeBtn) WholeBtn->SetActive(true);
}

void DoubleUpRevenueBtn::DisableButton() {
    if (WholeBtn) WholeBtn->SetActive(false);
}

void DoubleUpRevenueBtn::TryToActivateDoubleButton() {
    // After a bonus on day 4 both ints are 4 and nothing happens; on day 5 they differ and the
    // button returns.
    if (SaveStore::GetInt("LastDoubledDay") != SaveStore::GetInt("Days")) EnableButton();
}

void DoubleUpRevenueBtn::ShowRewardedVideo() {
    const bool ready = _net && _net->HasVideo(Unit());
    // Sent on every click, whether or not a video is there to show.
    AdReports::Report("video_ads_available", AdReports::Params(kPlacement, ready ? "success" : "not_available"));
    // The flags, the handlers and _mine must all be ready before Present, because the handlers
    // rely on them. The flags start as true, so OnReward pays nothing until there has been a
    // click.
    isClicked = isWatched = isCanceled = TriggeredOnce = false;
    Subscribe();
    _mine = true;
    Say("");
    if (_net) _net->Present(Unit());
}

void DoubleUpRevenueBtn::LoadRewardedAd() {
    if (_net) _net->Fetch(Unit());
}

// Each handler is added once; all go with the button.
void DoubleUpRevenueBtn::Subscribe() {
    if (!_net) return;
    // The old handlers are removed through the old pointer before it is refreshed, since their
    // tokens belong to that network.
    Unsubscribe();
    _net = engine::LocalAdNetwork::Current();
    if (!_net) return;
    auto life = lifeToken();
    // Each handler keeps its own copy of the unit and passes over events of other units.
    const std::string unit = Unit();
    // A loaded video clears the count, so the next failure starts again from the first delay.
    _tLoaded = _net->fetched += [this, life, unit](const std::string& u) { if (!life.expired() && u == unit) retryAttempt = 0; };
    _tLoadFailed = _net->fetchFailed += [this, life, unit](const std::string& u, engine::AdFailure) {
        if (!life.expired() && u == unit) OnLoadFailed();
    };
    _tPresentFailed = _net->presentFailed += [this, life, unit](const std::string& u, engine::AdFailure) {
        if (!life.expired() && u == unit) OnDisplayFailed();
    };
    _tOpened = _net->opened += [this, life, unit](const std::string& u) { if (!life.expired() && u == unit) OnDisplayed(); };
    _tTapped = _net->tapped += [this, life, unit](const std::string& u) { if (!life.expired() && u == unit) OnClicked(); };
    _tClosed = _net->closed += [this, life, unit](const std::string& u) { if (!life.expired() && u == unit) OnHidden(); };
    _tRewarded = _net->rewarded += [this, life, unit](const std::string& u, const std::string&, int) {
        if (!life.expired() && u == unit) OnReward();
    };
}

void DoubleUpRevenueBtn::Unsubscribe() {
    if (!_net) return;
    _net->fetched -= _tLoaded;
    _net->fetchFailed -= _tLoadFailed;
    _net->presentFailed -= _tPresentFailed;
    _net->opened -= _tOpened;
    _net->tapped -= _tTapped;
    _net->closed -= _tClosed;
    _net->rewarded -= _tRewarded;
}

void DoubleUpRevenueBtn::OnDestroy() { Unsubscribe(); }

// Answers any failed load of the unit, whether or not this button is showing a video. The count
// goes up first, so the first failure asks for RetryDelay(1).
void DoubleUpRevenueBtn::OnLoadFailed() {
    ++retryAttempt;
    nextRetrySeconds = RewardedAds::RetryDelay(retryAttempt);
    StartRoutine(RetryLater(nextRetrySeconds));
}

engine::Routine DoubleUpRevenueBtn::RetryLater(double seconds) {
    co_await engine::WaitRealSeconds{static_cast<float>(seconds)};
    LoadRewardedAd();
}

void DoubleUpRevenueBtn::OnDisplayed() {
    // A showing of the same unit started elsewhere also raises this event; _mine keeps it out of
    // this button's reports.
    if (_mine) AdReports::Report("video_ads_started", AdReports::Params(kPlacement, "start"));
}

void DoubleUpRevenueBtn::OnClicked() {
    if (!_mine) return;
    // Only the first tap before a reward is reported. The flag set below also makes OnReward leave
    // out its "watched" report.
    if (!isWatched && !isClicked) AdReports::Report("video_ads_watch", AdReports::Params(kPlacement, "clicked"));
    isClicked = true;
}

void DoubleUpRevenueBtn::OnHidden() {
    // After a reward TriggeredOnce is already true, so closing reports no cancel and the paid
    // message stays.
    if (_mine && !TriggeredOnce) {
        if (!isWatched && !isCanceled) AdReports::Report("video_ads_watch", AdReports::Params(kPlacement, "canceled"));
        isCanceled = true;
        TriggeredOnce = true;
        Say(ClosedText.Get());
    }
    _mine = false;
    // The next video is requested even when the one that closed was not this button's.
    LoadRewardedAd();
}

void DoubleUpRevenueBtn::OnDisplayFailed() {
    if (_mine && !TriggeredOnce) {
        TriggeredOnce = true;
        Say(FailedText.Get());
    }
    _mine = false;
    LoadRewardedAd();
}

void DoubleUpRevenueBtn::OnReward() {
    // The reward has to arrive before the closing event: OnHidden and OnDisplayFailed set this
    // flag too, and a later reward is ignored.
    if (TriggeredOnce) return;
    const double r = Revenue;
    // Revenue of 12.5 adds 12.5 and shows 25; a loss of -8 gives back 4 and shows -4. Zero adds
    // nothing and shows 0, but still uses up the day's bonus.
    const double paid = r > 0 ? r : -0.5 * r;
    const double shown = Format::RoundMoney(r > 0 ? 2 * r : 0.5 * r) + 0.0;  // + 0.0: no "-0"
    // The sum is made and rounded in double, and only the result is narrowed to float for the
    // store.
    if (paid != 0) SaveStore::SetFloat("Money", static_cast<float>(Format::RoundMoney(SaveStore::GetFloat("Money") + paid)));
    const std::string text = Format::General(static_cast<float>(shown == 0 ? 0.0 : shown));
    if (endDayScreen && endDayScreen->TotalDue) endDayScreen->TotalDue->text(text);
    DisableButton();
    // Marks the day as used, which is what TryToActivateDoubleButton compares when the screen
    // reloads.
    SaveStore::SetInt("LastDoubledDay", SaveStore::GetInt("Days"));
    if (!isClicked) AdReports::Report("video_ads_watch", AdReports::Params(kPlacement, "watched"));
    TriggeredOnce = true;
    isWatched = true;
    // The amount is what was added to the money, so a loss of -8 is announced as a bonus of +4.
    Say(Fill(PaidText.Get(), "+" + Format::General(static_cast<float>(Format::RoundMoney(paid)))));
}

void DoubleUpRevenueBtn::Say(const std::string& text) {
    if (Notice) Notice->text(text);
}

void DoubleUpRevenueBtn::Bind(engine::ClassBinder<DoubleUpRevenueBtn>& b) {
    b.field("myButton", &DoubleUpRevenueBtn::myButton);
    b.field("endDayScreen", &DoubleUpRevenueBtn::endDayScreen);
    b.field("WholeBtn", &DoubleUpRevenueBtn::WholeBtn);
    b.field("rewardedAdUnitId", &DoubleUpRevenueBtn::rewardedAdUnitId);
    b.field("Notice", &DoubleUpRevenueBtn::Notice);
    b.field("ClosedText", &DoubleUpRevenueBtn::ClosedText);
    b.field("FailedText", &DoubleUpRevenueBtn::FailedText);
    b.field("OfflineText", &DoubleUpRevenueBtn::OfflineText);
    b.field("PaidText", &DoubleUpRevenueBtn::PaidText);
    b.method("EnableButton", &DoubleUpRevenueBtn::EnableButton);
    b.method("DisableButton", &DoubleUpRevenueBtn::DisableButton);
    b.method("TryToActivateDoubleButton", &DoubleUpRevenueBtn::TryToActivateDoubleButton);
    b.method("ShowRewardedVideo", &DoubleUpRevenueBtn::ShowRewardedVideo);
}
ENGINE_REGISTER_COMPONENT(DoubleUpRevenueBtn);
