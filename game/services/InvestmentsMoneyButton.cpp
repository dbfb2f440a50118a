/*
 * Pays into the saved money when a rewarded video ends in a reward. The button follows the
 * readiness of the shared Advertisment; a press labels the reports, attaches the payout to
 * RewardedAds and only then asks for the show. RewardedAds drops its listeners after the video, so
 * the payout is attached anew at a press.
 */
#include "game/services/InvestmentsMoneyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/services/AdReports.h"
#include "game/services/Advertisment.h"
#include "game/services/RewardedAds.h"

namespace {
constexpr const char* kPlacement = "investments";
}

void InvestmentsMoneyButton::Awake() {
    _advertisment = Advertisment::Instance();
    myButton = gameObject().GetComponent<engine::Button>();
    if (!myButton) return;
    auto life = lifeToken();
    // The lambda holds a raw this, so the life token is tested before Pressed is reached.
    myButton->onClick.AddListener([this, life] {
        if (!life.expired()) Pressed();
    });
}

void InvestmentsMoneyButton::Update() {
    // Advertisment may not be there yet when this wakes, so the lookup repeats until it finds one.
    if (!_advertisment) _advertisment = Advertisment::Instance();
    if (myButton) myButton->interactable(_advertisment && _advertisment->IsRewardedReady());
}

void InvestmentsMoneyButton::Pressed() {
    if (!_advertisment || !_advertisment->RewardedAd) return;
    RewardedAds& ads = *_advertisment->RewardedAd;
    // Its own placement, so its reports are not taken for another caller's.
    const bool ready = ads.IsReady();
    ads.SetAnalyticsData(AdReports::Params(kPlacement, ready ? "success" : "not_available"), AdReports::Params(kPlacement, "start"),
                         AdReports::Params(kPlacement, "clicked"), AdReports::Params(kPlacement, "canceled"),
                         AdReports::Params(kPlacement, "watched"));
    // The balance is read when the reward arrives, not at the press: 100 stored at that moment
    // becomes 175 before rounding.
    ads.OnReciveReward += [] { SaveStore::SetFloat("Money", static_cast<float>(Format::RoundMoney(SaveStore::GetFloat("Money") + kReward))); };
    _advertisment->ShowRewarded();
}

void InvestmentsMoneyButton::Bind(engine::ClassBinder<InvestmentsMoneyButton>& b) { b.method("Pressed", &InvestmentsMoneyButton::Pressed); }
ENGINE_REGISTER_COMPONENT(InvestmentsMoneyButton);
