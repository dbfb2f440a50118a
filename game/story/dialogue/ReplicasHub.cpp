/*
 * Connects a customer's pools to the language setting. Awake registers their phrase pairs with
 * LocalisedText and caches the language index used by the random getters; LanguageChanged
 * refreshes that index and so has to run after the store has changed.
 */
#include "game/story/dialogue/ReplicasHub.h"

#include "engine/core/Registry.h"
#include "game/story/dialogue/LocalisedText.h"

namespace NPC::Dialogue {

void ReplicasHub::Awake() {
    for (const Replicas* pool : {&_start, &_waiting, &_success, &_failTime, &_failWeight, &_news})
        LocalisedText::Remember(pool->Language(1).replicas(), pool->Language(0).replicas());
    _language = LocalisedText::Language();
}

// Affects later draws only; a phrase already handed out is not changed here.
void ReplicasHub::LanguageChanged() { _language = LocalisedText::Language(); }

void ReplicasHub::Bind(engine::ClassBinder<ReplicasHub>& b) {
    b.field("_start", &ReplicasHub::_start);
    b.field("_waiting", &ReplicasHub::_waiting);
    b.field("_success", &ReplicasHub::_success);
    b.field("_failTime", &ReplicasHub::_failTime);
    b.field("_failWeight", &ReplicasHub::_failWeight);
    b.field("_news", &ReplicasHub::_news);
    // A pool the customer draws from must hold a phrase in each language.
    b.validate([](const ReplicasHub& h, engine::ValidationReport& r) {
        // _news is left out on purpose of the check: it may be empty, and GetRandomNews then
        // returns empty text.
        const std::pair<const char*, const Replicas*> pools[] = {
            {"_start", &h._start}, {"_waiting", &h._waiting}, {"_success", &h._success},
            {"_failTime", &h._failTime}, {"_failWeight", &h._failWeight}};
        for (auto& [name, pool] : pools)
            for (int lang = 0; lang < 2; ++lang)
                if (pool->Language(lang).replicas().empty())
                    r.Add(name, std::string("no phrase in ") + (lang == 1 ? "Russian" : "English"));
    });
}
ENGINE_REGISTER_COMPONENT(NPC::Dialogue::ReplicasHub);

}  // namespace NPC::Dialogue
