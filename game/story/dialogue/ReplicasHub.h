/*
 * Holds six phrase pools for a customer and draws from them in a cached language. The getters
 * never read the store themselves, so a new language shows only once Awake or LanguageChanged has
 * refreshed the index.
 */
#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"
#include "game/story/dialogue/Replicas.h"

namespace NPC::Dialogue {

// A customer's phrase pools in the language of the moment.
class ReplicasHub : public engine::Component, public ILanguageFollower {
public:
    // Each call draws anew, so a caller that needs the same phrase twice must keep the returned
    // text. A pool with no phrase in the current language gives empty text.
    std::string GetRandomStartReplica() const { return _start.GetRandomReplica(_language); }
    std::string GetRandomWaitingReplica() const { return _waiting.GetRandomReplica(_language); }
    std::string GetRandomSuccessReplica() const { return _success.GetRandomReplica(_language); }
    std::string GetRandomFailTimeReplica() const { return _failTime.GetRandomReplica(_language); }
    std::string GetRandomFailWeightReplica() const { return _failWeight.GetRandomReplica(_language); }
    std::string GetRandomNews() const { return _news.GetRandomReplica(_language); }

    // Each setter copies in a whole pool, both languages at once, and leaves the cached language
    // as it is. It does not register the new phrases with LocalisedText.
    void ChangeStartReplicas(const Replicas& r) { _start = r; }
    void ChangeWaitingReplica(const Replicas& r) { _waiting = r; }
    void ChangeSuccessReplicas(const Replicas& r) { _success = r; }
    void ChangeFailTimeReplica(const Replicas& r) { _failTime = r; }
    void ChangeFailWeightReplica(const Replicas& r) { _failWeight = r; }

    // These are references to the hub's own pools: a later Change call shows through them, and
    // they must not outlive the hub.
    const Replicas& start() const { return _start; }
    const Replicas& waiting() const { return _waiting; }
    const Replicas& success() const { return _success; }
    const Replicas& failTime() const { return _failTime; }
    const Replicas& failWeight() const { return _failWeight; }
    const Replicas& news() const { return _news; }
    int language() const { return _language; }

    void Awake() override;
    void LanguageChanged() override;
    static void Bind(engine::ClassBinder<ReplicasHub>& b);

private:
    Replicas _start, _waiting, _success, _failTime, _failWeight, _news;
    // English until Awake reads the stored language.
    int _language = 0;
};

}  // namespace NPC::Dialogue
