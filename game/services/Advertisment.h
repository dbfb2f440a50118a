#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class RewardedAds;

// The run-long owner of rewarded videos: the first one created is kept across scene changes,
// starts the ad network with the build's key and, once it has started, lets its RewardedAds load
// the first video. Later copies in reloaded scenes remove themselves.
class Advertisment : public engine::Component {
public:
    RewardedAds* RewardedAd = nullptr;

    // The live instance of the current run, or null.
    static Advertisment* Instance();
    static void Instance(Advertisment* value);

    bool IsRewardedReady() const;
    void ShowRewarded();

    void Awake() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<Advertisment>& b);

private:
    std::uint64_t _startedToken = 0;
    bool _listening = false;
};
