/*
 * Holds one live instance behind a static accessor and starts the ad network from it. Awake claims
 * the instance or destroys its own object as a duplicate, then initialises the rewarded ads at
 * once or waits for the network's start event. Showing and readiness are passed on to the rewarded
 * ads object, if there is one.
 */
#include "game/services/Advertisment.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/LocalAdNetwork.h"
#include "game/services/RewardedAds.h"

namespace {
Advertisment* g_instance = nullptr;
// Lets the accessor answer null once the object has gone, whatever the raw pointer still holds.
std::weak_ptr<void> g_instanceLife;
}  // namespace

Advertisment* Advertisment::Instance() { return g_instanceLife.expired() ? nullptr : g_instance; }

void Advertisment::Instance(Advertisment* value) {
    g_instance = value;
    g_instanceLife = value ? value->lifeToken() : std::weak_ptr<void>{};
}

bool Advertisment::IsRewardedReady() const { return RewardedAd && RewardedAd->IsReady(); }

void Advertisment::ShowRewarded() {
    if (RewardedAd) RewardedAd->Show();
}

void Advertisment::Awake() {
    if (Advertisment* other = Instance()) {
        if (other != this) engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance(this);
    engine::Engine& e = engine::Engine::Get();
    if (!gameObject().parent()) e.KeepAcrossScenes(&gameObject());
    engine::LocalAdNetwork* net = engine::LocalAdNetwork::Current();
    if (!net || !RewardedAd) return;
    if (net->running()) {
        // Started already (the shell's test video): the first video is requested now.
        RewardedAd->Initialize();
        return;
    }
    auto life = lifeToken();
    // Subscribed before Start is called, so that a start event raised during that call is not
    // missed.
    _startedToken = net->started += [this, life] {
        if (!life.expired() && RewardedAd) RewardedAd->Initialize();
    };
    _listening = true;
    net->SetKey(e.build().GetString("adNetworkKey"));
    net->Start();
}

void Advertisment::OnDestroy() {
    if (_listening)
        if (engine::LocalAdNetwork* net = engine::LocalAdNetwork::Current()) net->started -= _startedToken;
    // A duplicate being destroyed must not clear the first one's claim.
    if (g_instance == this) Instance(nullptr);
}

void Advertisment::Bind(engine::ClassBinder<Advertisment>& b) {
    b.order(-100);  // ready before the buttons and visitors that ask it
    b.field("RewardedAd", &Advertisment::RewardedAd);
    b.method("ShowRewarded", &Advertisment::ShowRewarded);
}
ENGINE_REGISTER_COMPONENT(Advertisment);
