#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DayLogic;

namespace EvidenceMinigame {

class HiddenItem;

// The day's evidence search. Spawn() shows the trash and, from the second search on until it is
// found, the evidence; "InvestigationDay" counts the searches. Each find shows a message in the
// day's notification line; the evidence raises EvidenceFound and clears the remaining trash.
class Spawner : public engine::Component {
public:
    std::string _message = "Просто мусор";    // each piece of trash found (Russian)
    std::string _messageEn = "Just rubbish";  // the same in English
    DayLogic* _dayLogic = nullptr;
    std::vector<HiddenItem*> _trashItems;
    HiddenItem* _evidenceItem = nullptr;
    engine::Event<> EvidenceFound;

    void Spawn();
    void SpawnTrashItems();
    void SpawnEvidenceItems();
    void SpawnItem(HiddenItem* item, void (Spawner::*handler)());
    void OnTrashFound();
    void CheckTrashAmount();
    void OnEvidenceFound();
    void HideAllAtrashItems();

    int FoundedTrash() const { return _foundedTrashCounter; }

    void Awake() override;
    static void Bind(engine::ClassBinder<Spawner>& b);

private:
    void Notify(const std::string& ru, const std::string& en, bool good);
    int _foundedTrashCounter = 0;
    std::vector<std::weak_ptr<void>> _trashLife;  // found pieces are destroyed after their flight
};

}  // namespace EvidenceMinigame
