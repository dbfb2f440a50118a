/*
 * Runs one search. Spawn subscribes a handler to the Found event of each item it shows and then
 * activates the item; the handlers show the messages, count the trash and record the evidence. The
 * search count and the evidence flag live in SaveStore, while the number of pieces found belongs
 * to this object. Awake has to run before the evidence is found, because HideAllAtrashItems
 * depends on the life tokens gathered there.
 */
#include "game/minigames/evidence/Spawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/minigames/evidence/HiddenItem.h"
#include "game/progress/SaveStore.h"

namespace EvidenceMinigame {

namespace {
// Set once the evidence has been found: later searches offer trash only.
constexpr const char* kEvidenceFoundKey = "InvestigationEvidence";
}  // namespace

void Spawner::Awake() {
    // A null slot gets an empty token, which keeps both lists on the same indexes; an empty
    // weak_ptr reads as expired, so the slot is skipped later.
    for (HiddenItem* item : _trashItems) _trashLife.push_back(item ? item->lifeToken() : std::weak_ptr<void>{});
}

void Spawner::Spawn() {
    SpawnTrashItems();
    // The first search is trash only; the evidence waits from the second on until it is found, so
    // a day that ends before the find does not lose it.
    if (SaveStore::GetInt("InvestigationDay") >= 1 && SaveStore::GetInt(kEvidenceFoundKey) != 1) SpawnEvidenceItems();
    // Raised after the check above, which therefore sees the number of earlier searches: 0 on the
    // first, 1 on the second. While the first search runs the stored value is already 1, and that
    // is what CheckTrashAmount compares with.
    SaveStore::AddInt("InvestigationDay", 1);
}

void Spawner::SpawnTrashItems() {
    for (HiddenItem* item : _trashItems) SpawnItem(item, &Spawner::OnTrashFound);
}

void Spawner::SpawnEvidenceItems() { SpawnItem(_evidenceItem, &Spawner::OnEvidenceFound); }

void Spawner::SpawnItem(HiddenItem* item, void (Spawner::*handler)()) {
    if (!item) return;
    auto life = lifeToken();
    item->Found += [this, life, handler] {
        if (!life.expired()) (this->*handler)();
    };
    // Activated only after subscribing, so a find that follows at once still reaches the handler.
    item->gameObject().SetActive(true);
}

void Spawner::Notify(const std::string& ru, const std::string& en, bool good) {
    if (_dayLogic) _dayLogic->PurchaseTextAnimation(SaveStore::GetInt("Language") != 0 ? ru : en, good);
}

void Spawner::OnTrashFound() {
    Notify(_message, _messageEn, false);
    ++_foundedTrashCounter;
    CheckTrashAmount();
}

void Spawner::CheckTrashAmount() {
    if (_foundedTrashCounter == static_cast<int>(_trashItems.size()) && SaveStore::GetInt("InvestigationDay") == 1)
        Notify("Попробуй на следующий день", "Try again tomorrow", false);
}

void Spawner::OnEvidenceFound() {
    // Stored before the event is raised, so listeners already read the evidence as found.
    SaveStore::SetInt(kEvidenceFoundKey, 1);
    EvidenceFound.Invoke();
    Notify("Это улика!", "That's evidence!", true);
    HideAllAtrashItems();
}

// The token is tested before the item pointer is followed, since a found piece may be destroyed by
// then.
void Spawner::HideAllAtrashItems() {
    // Found pieces finish their flight; the others go.
    for (std::size_t i = 0; i < _trashItems.size() && i < _trashLife.size(); ++i)
        if (!_trashLife[i].expired() && !_trashItems[i]->IsFound()) _trashItems[i]->gameObject().SetActive(false);
}

void Spawner::Bind(engine::ClassBinder<Spawner>& b) {
    b.field("_message", &Spawner::_message)
        .field("_messageEn", &Spawner::_messageEn)
        .field("_dayLogic", &Spawner::_dayLogic)
        .field("_trashItems", &Spawner::_trashItems)
        .field("_evidenceItem", &Spawner::_evidenceItem);
    b.method("Spawn", &Spawner::Spawn);
    b.method("OnEvidenceFound", &Spawner::OnEvidenceFound);
    b.method("HideAllAtrashItems", &Spawner::HideAllAtrashItems);
}

}  // namespace EvidenceMinigame

ENGINE_REGISTER_COMPONENT(EvidenceMinigame::Spawner);
