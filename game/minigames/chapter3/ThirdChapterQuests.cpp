/*
 * Runs the third chapter's quests as separate components that keep their progress in SaveStore and
 * act on the day through DayLogic, the customers and the scales. Counters go through
 * QuestCounter::Show, and each presenter also receives a Refreshed callback that supplies the
 * missing amount later. Callbacks handed to other objects carry a life token and do nothing once
 * their component is gone. Where a quest has a target, reaching it schedules the next character
 * with NextDayComing(1) and closes the arc with DoneQuest(0), if these are set.
 */
#include "game/minigames/chapter3/ThirdChapterQuests.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "game/scales/Scales.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/QuestPresenter.h"

namespace QuestCounter {

// A quest without a presenter is allowed and simply shows no counter.
void Show(QuestPresenter* presenter, int missing) {
    if (!presenter) return;
    presenter->Initialize(missing);
    presenter->ChangeAmountLabel(missing);
}

}  // namespace QuestCounter

namespace {

// Sounds are optional: without a source or a clip nothing is played.
void Play(engine::AudioSource* source, engine::AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}

// The goods keys of the shop's own sweets: "Candy0" to "Candy10" and "Candy15".
std::vector<std::string> SweetKeys() {
    std::vector<std::string> keys;
    // Eleven keys from the loop and one added after it make twelve, which must match
    // ShopRestored::kSweets or the restored shop can never reach its target.
    for (int i = 0; i <= 10; ++i) keys.push_back("Candy" + std::to_string(i));
    keys.push_back("Candy15");
    return keys;
}

// The customer's phrase pools; found on its object, since a customer not yet shown has not woken.
NPC::Dialogue::ReplicasHub* HubOf(Customer* c) {
    return c ? c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>() : nullptr;
}

}  // namespace

namespace ThirdChapterQuests {

// ---- the apple tree ----

int ApplesWatering::WateringAmount() const { return SaveStore::GetInt("WateringAmount"); }

// Stores the amount clamped to 0.._neededAmount, so with 5 needed a value of 7 is saved as 5. The
// finishing steps run whenever the stored result equals _neededAmount, even if it was there
// before; TryToWatering therefore turns away a finished tree before it calls this.
void ApplesWatering::WateringAmount(int value) {
    const int v = std::clamp(value, 0, std::max(_neededAmount, 0));
    SaveStore::SetInt("WateringAmount", v);
    QuestCounter::Show(_questPresenter, GetValue());
    if (v == _neededAmount) {
        if (_questGiver) _questGiver->FinishQuest();
        if (_nextNpc) _nextNpc->NextDayComing(1);
        if (_applesWateringQuest) _applesWateringQuest->DoneQuest(0);
    }
}

// The counter counts down: with 5 needed and 2 done it shows 3.
int ApplesWatering::GetValue() const { return _neededAmount - WateringAmount(); }

void ApplesWatering::Start() {
    if (_questPresenter) {
        auto life = lifeToken();
        // The presenter holds this callback, so the token is tested before the component is
        // touched.
        _questPresenter->Refreshed = [this, life] { return life.expired() ? 0 : GetValue(); };
    }
    QuestCounter::Show(_questPresenter, GetValue());
    UpdateAppleTreeState();
}

void ApplesWatering::Activate() {
    if (_potButton) _potButton->SetActive(true);
}

void ApplesWatering::OnPotClicked() { TryToWatering(); }

void ApplesWatering::TryToWatering() {
    // The flag lives only in this component and is not stored, which makes the limit one watering
    // per loaded scene.
    if (_isWateringToday) {
        Play(_audioSource, _unavailableSound);
        return;
    }
    // A tree watered to the end wants nothing more.
    if (WateringAmount() >= _neededAmount) {
        Play(_audioSource, _unavailableSound);
        return;
    }
    _isWateringToday = true;
    // The setter stores the amount, updates the counter and may finish the quest. The tree is
    // redrawn after it because UpdateAppleTreeState reads the stored amount.
    WateringAmount(SaveStore::Add(WateringAmount(), 1));
    Play(_audioSource, _wateringSound);
    UpdateAppleTreeState();
}

void ApplesWatering::UpdateAppleTreeState() {
    if (!_renderer || _states.empty()) return;
    const int count = static_cast<int>(_states.size());
    // The division is done in double and rounded up, so the first watering already changes the
    // picture. With 3 states, 0 waterings give index 0, 1 to 3 give 1, and 4 or 5 give 2. The
    // clamp keeps the index inside the list for larger amounts.
    int index = static_cast<int>(std::ceil(static_cast<double>(WateringAmount()) / count));
    index = std::clamp(index, 0, count - 1);
    _renderer->sprite = _states[static_cast<std::size_t>(index)];
}

void ApplesWatering::Bind(engine::ClassBinder<ApplesWatering>& b) {
    b.field("_wateringSound", &ApplesWatering::_wateringSound).field("_unavailableSound", &ApplesWatering::_unavailableSound);
    b.field("_audioSource", &ApplesWatering::_audioSource).field("_questPresenter", &ApplesWatering::_questPresenter);
    b.field("_states", &ApplesWatering::_states).field("_renderer", &ApplesWatering::_renderer);
    b.field("_dayLogic", &ApplesWatering::_dayLogic).field("_questGiver", &ApplesWatering::_questGiver);
    b.field("_nextNpc", &ApplesWatering::_nextNpc).field("_applesWateringQuest", &ApplesWatering::_applesWateringQuest);
    b.field("_potButton", &ApplesWatering::_potButton).field("_neededAmount", &ApplesWatering::_neededAmount);
    b.method("Activate", &ApplesWatering::Activate);
    b.method("OnPotClicked", &ApplesWatering::OnPotClicked);
    b.method("TryToWatering", &ApplesWatering::TryToWatering);
    b.method("UpdateAppleTreeState", &ApplesWatering::UpdateAppleTreeState);
    b.validate([](const ApplesWatering& a, engine::ValidationReport& r) {
        if (a._neededAmount <= 0) r.Add("_neededAmount", "must be above 0");
        if (!a._potButton) r.Add("_potButton", "is not set");
        if (a._renderer) {
            const int count = static_cast<int>(a._states.size());
            // The last watering reaches index ceil(_neededAmount / count), which must lie inside
            // the list. For 5 waterings, 3 states reach index 2 and pass, while 2 states would
            // need index 3 and are reported. An empty list is tested first, so there is no
            // division by zero.
            if (count == 0 || static_cast<int>(std::ceil(static_cast<double>(a._neededAmount) / count)) + 1 > count)
                r.Add("_states", "too few tree states for _neededAmount waterings");
        }
    });
}
ENGINE_REGISTER_COMPONENT(ThirdChapterQuests::ApplesWatering);

// ---- the banker's factory ----

void BankirBoughtFactory::Activate() {
    // The phrases are replaced on every call and do not depend on the scales; the early return
    // below concerns only the subscription.
    if (_customersHub)
        for (Customer* c : _customersHub->Customers())
            if (auto* hub = HubOf(c)) hub->ChangeSuccessReplicas(_replicas);
    ::Scales* scales = _dayLogic ? _dayLogic->CurrentScales() : nullptr;
    // Once per scales: the quest re-runs Activate on each of its days.
    if (!scales || (scales == _subscribedTo && !_scalesLife.expired())) return;
    // Unsubscribing is allowed only while the old scales live, which the token tells and the raw
    // pointer cannot. The token also covers new scales created at the address of destroyed ones:
    // the pointers match, but the expired token leads to a new subscription.
    if (_subscribedTo && !_scalesLife.expired()) _subscribedTo->OnCustomerGotGoods -= _token;
    _subscribedTo = scales;
    _scalesLife = scales->lifeToken();
    auto life = lifeToken();
    // The customer is looked up when the goods are handed over, not when subscribing, so face 2
    // goes to whoever is current at that moment.
    _token = scales->OnCustomerGotGoods += [this, life] {
        if (life.expired() || !_dayLogic) return;
        if (Customer* c = _dayLogic->CurrentCustomer()) c->SetFaceID(2);
    };
}

void BankirBoughtFactory::OnDestroy() {
    // The scales may be destroyed before this component, so the token decides whether there is
    // still an event to leave.
    if (_subscribedTo && !_scalesLife.expired()) _subscribedTo->OnCustomerGotGoods -= _token;
    _subscribedTo = nullptr;
}

void BankirBoughtFactory::Bind(engine::ClassBinder<BankirBoughtFactory>& b) {
    b.field("_dayLogic", &BankirBoughtFactory::_dayLogic).field("_replicas", &BankirBoughtFactory::_replicas);
    b.field("_customersHub", &BankirBoughtFactory::_customersHub);
    b.method("Activate", &BankirBoughtFactory::Activate);
    b.validate([](const BankirBoughtFactory& f, engine::ValidationReport& r) {
        if (!f._dayLogic) r.Add("_dayLogic", "is not set");
        if (!f._customersHub) r.Add("_customersHub", "is not set");
        // Both language versions are checked, so a pool left empty in just one of them is reported
        // too.
        for (int lang = 0; lang < 2; ++lang)
            if (f._replicas.Language(lang).replicas().empty()) r.Add("_replicas", "a language has no phrase");
    });
}
ENGINE_REGISTER_COMPONENT(ThirdChapterQuests::BankirBoughtFactory);

// ---- the cookie-only shop ----

void TempCookieShop::Activate() {
    if (_dayLogic) {
        // The sweets are disabled first so that the goods are loaded with that already in force.
        _dayLogic->DisableCandies();
        _dayLogic->LoadGoods();
    }
    SetStartReplicasToCustomers();
}

// Replaces the greeting phrases of the hub's customers, passing over those without a phrase pool.
// It is bound on its own as well, so the phrases can be set without reloading the goods.
void TempCookieShop::SetStartReplicasToCustomers() {
    if (!_customersHub) return;
    for (Customer* c : _customersHub->Customers())
        if (auto* hub = HubOf(c)) hub->ChangeStartReplicas(_replicas);
}

void TempCookieShop::Bind(engine::ClassBinder<TempCookieShop>& b) {
    b.field("_dayLogic", &TempCookieShop::_dayLogic).field("_replicas", &TempCookieShop::_replicas);
    b.field("_customersHub", &TempCookieShop::_customersHub);
    b.method("Activate", &TempCookieShop::Activate);
    b.method("SetStartReplicasToCustomers", &TempCookieShop::SetStartReplicasToCustomers);
    b.validate([](const TempCookieShop& t, engine::ValidationReport& r) {
        if (!t._dayLogic) r.Add("_dayLogic", "is not set");
        if (!t._customersHub) r.Add("_customersHub", "is not set");
        for (int lang = 0; lang < 2; ++lang)
            if (t._replicas.Language(lang).replicas().empty()) r.Add("_replicas", "a language has no phrase");
    });
}
ENGINE_REGISTER_COMPONENT(ThirdChapterQuests::TempCookieShop);

// ---- the strange scales ----

void StrangeScales::Activate() {
    // Without both references the day keeps its current scales. A BankirBoughtFactory that has
    // already subscribed stays with the scales it had until its next Activate.
    if (_dayLogic && _strangeScales) _dayLogic->ChangeCurrentScales(_strangeScales);
}

// The button flag and the previous scene's name are set before the day is asked to end, so they
// are in place for whatever EndDayWait starts. They are set even when there is no day logic.
void StrangeScales::OpenKitchen() {
    SaveStore::SetInt("KitchenButton", 1);
    SceneTransition::_PreviousSceneName = "EndDayScreen";
    if (_dayLogic) _dayLogic->EndDayWait("KitchenSlideShow", 3);
}

void StrangeScales::Bind(engine::ClassBinder<StrangeScales>& b) {
    b.field("_dayLogic", &StrangeScales::_dayLogic).field("_strangeScales", &StrangeScales::_strangeScales);
    b.method("Activate", &StrangeScales::Activate);
    b.method("OpenKitchen", &StrangeScales::OpenKitchen);
    b.validate([](const StrangeScales& s, engine::ValidationReport& r) {
        if (!s._dayLogic) r.Add("_dayLogic", "is not set");
        if (!s._strangeScales) r.Add("_strangeScales", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(ThirdChapterQuests::StrangeScales);

// ---- the police officer's photos ----

int PolicemanPhotos::Index() { return SaveStore::GetInt("CultMemberIndex"); }
// The stored index goes up by one for each member queued and is not wrapped here; AddCultMembers
// wraps it when picking from the list.
void PolicemanPhotos::Index(int value) { SaveStore::SetInt("CultMemberIndex", value); }
int PolicemanPhotos::AmountPhotos() { return SaveStore::GetInt("CultAmountPhotos"); }
void PolicemanPhotos::AmountPhotos(int value) { SaveStore::SetInt("CultAmountPhotos", value); }

// Held at 0 or above, so a stored count of 4 shows 0 missing and not -1.
int PolicemanPhotos::GetNeededAmount() const { return std::max(kNeeded - AmountPhotos(), 0); }

void PolicemanPhotos::Start() {
    if (_presenter) {
        auto life = lifeToken();
        _presenter->Refreshed = [this, life] { return life.expired() ? 0 : GetNeededAmount(); };
    }
    QuestCounter::Show(_presenter, GetNeededAmount());
}

void PolicemanPhotos::AddCultMembers() {
    // Besides preventing a second subscription, this keeps zero out of both modulo operations in
    // the callback, which divide by _frequency and by the number of adepts.
    if (_subscribed || !_dayLogic || _adepts.empty() || _frequency <= 0) return;
    _subscribed = true;
    auto life = lifeToken();
    _arrived = _dayLogic->CustomerArrived += [this, life] {
        if (life.expired()) return;
        // Clients are counted across days by adding the stored total to today's number. With a
        // frequency of 4, a stored 10 and 2 today make 12, so a member is queued; 13 would not
        // queue one.
        const int n = SaveStore::Add(_dayLogic->AmountClients, SaveStore::GetInt("TotalClients"));
        if (n % _frequency != 0) return;
        const int index = Index();
        const int count = static_cast<int>(_adepts.size());
        // The double modulo keeps the position in range even for a negative index: with 3 adepts,
        // 4 gives 1 and -1 gives 2.
        Customer* next = _adepts[static_cast<std::size_t>(((index % count) + count) % count)];
        // Returning here leaves the index as it is, so the same member is tried again at the next
        // matching arrival.
        if (!next || next == _dayLogic->CurrentCustomer()) return;
        _dayLogic->SetNextCustomer(next);
        Index(SaveStore::Add(index, 1));
    };
}

void PolicemanPhotos::OnDestroy() {
    // The token from the subscription is needed to remove exactly this handler.
    if (_subscribed && _dayLogic) _dayLogic->CustomerArrived -= _arrived;
}

int PolicemanPhotos::GetCurrentCultMemberId() const {
    // With no client, a bandit or an inactive customer object the result is -1, which TryMakePhoto
    // takes as nothing to photograph.
    if (!_dayLogic || !_dayLogic->HasClient || _dayLogic->BanditCustomer) return -1;
    Customer* c = _dayLogic->CurrentCustomer();
    if (!c || !c->gameObject().activeInHierarchy()) return -1;
    auto it = std::find(_adepts.begin(), _adepts.end(), c);
    return it == _adepts.end() ? -1 : static_cast<int>(it - _adepts.begin());
}

// The id is a position in _adepts and forms part of the store key, so reordering that list would
// assign saved photos to other members. A negative id counts as not captured, so callers must test
// for it separately.
bool PolicemanPhotos::IsCurrentCultMemberCaptured(int id) const {
    return id >= 0 && SaveStore::GetInt("CultMember" + std::to_string(id)) == 1;
}

// Each member counts once, because the stored flag is tested before the count is raised and set
// right after. With more than three adepts, a fourth photo is still recorded but does not repeat
// the finishing steps.
void PolicemanPhotos::TryMakePhoto() {
    const int id = GetCurrentCultMemberId();
    if (id < 0 || IsCurrentCultMemberCaptured(id)) return;
    const int before = AmountPhotos();
    AmountPhotos(SaveStore::Add(before, 1));
    SaveStore::SetInt("CultMember" + std::to_string(id), 1);
    QuestCounter::Show(_presenter, GetNeededAmount());
    // The officer is called once, by the photo that makes the third.
    if (AmountPhotos() == kNeeded) {
        if (PolicemanFinish) PolicemanFinish->NextDayComing(1);
        if (_oneQuestArc) _oneQuestArc->DoneQuest(0);
    }
    engine::LogInfo("Cult member photographed: " + std::to_string(id));
}

void PolicemanPhotos::Bind(engine::ClassBinder<PolicemanPhotos>& b) {
    b.field("_adepts", &PolicemanPhotos::_adepts).field("_dayLogic", &PolicemanPhotos::_dayLogic);
    b.field("_frequency", &PolicemanPhotos::_frequency).field("PolicemanFinish", &PolicemanPhotos::PolicemanFinish);
    b.field("_presenter", &PolicemanPhotos::_presenter).field("_oneQuestArc", &PolicemanPhotos::_oneQuestArc);
    b.method("AddCultMembers", &PolicemanPhotos::AddCultMembers);
    b.method("TryMakePhoto", &PolicemanPhotos::TryMakePhoto);
    b.validate([](const PolicemanPhotos& p, engine::ValidationReport& r) {
        if (!p._dayLogic) r.Add("_dayLogic", "is not set");
        if (p._adepts.empty()) r.Add("_adepts", "no cult member is set");
        for (const Customer* c : p._adepts)
            if (!c) r.Add("_adepts", "an entry is not a customer");
        if (p._frequency <= 0) r.Add("_frequency", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(ThirdChapterQuests::PolicemanPhotos);

}  // namespace ThirdChapterQuests

// ---- the restored shop ----

int ShopRestored::GetValue() const { return kSweets - RestoredCandiesAmount; }

void ShopRestored::Start() {
    // Without a chapter-ending character, the counter appears at scene start once the stored
    // "Bankir_3_1" is 1. With one set, Start does nothing and the count waits for a call to
    // CheckAllCandiesRestored.
    if (!_npcFinishChapter && SaveStore::GetInt("Bankir_3_1") == 1) {
        if (_questPresenter) _questPresenter->gameObject().SetActive(true);
        CheckAllCandiesRestored();
    }
}

void ShopRestored::CheckAllCandiesRestored() {
    // Counted afresh: a second check on the same day must not count the sweets twice.
    RestoredCandiesAmount = 0;
    for (const std::string& key : SweetKeys())
        if (SaveStore::GetInt(key) == 1) ++RestoredCandiesAmount;
    // A character already due today is not scheduled again, since that would move the visit on by
    // another day.
    if (RestoredCandiesAmount == kSweets && _npcFinishChapter && _npcFinishChapter->DayToCome() != SaveStore::GetInt("Days")) {
        _npcFinishChapter->NextDayComing(1);
        if (_quest) _quest->DoneQuest(0);
    }
    if (_questPresenter) {
        auto life = lifeToken();
        // Returns what the last check counted rather than reading the store again: 9 sweets found
        // leave 3 missing, until the next check.
        _questPresenter->Refreshed = [this, life] { return life.expired() ? 0 : GetValue(); };
    }
    QuestCounter::Show(_questPresenter, GetValue());
}

// RestoredCandiesAmount is not bound, because every check recounts it from the store.
void ShopRestored::Bind(engine::ClassBinder<ShopRestored>& b) {
    b.field("_quest", &ShopRestored::_quest).field("_npcFinishChapter", &ShopRestored::_npcFinishChapter);
    b.field("_questPresenter", &ShopRestored::_questPresenter);
    b.method("CheckAllCandiesRestored", &ShopRestored::CheckAllCandiesRestored);
}
ENGINE_REGISTER_COMPONENT(ShopRestored);
