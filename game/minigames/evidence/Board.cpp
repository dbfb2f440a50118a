/*
 * Opens evidence cards and remembers them across sessions in the save store. When the board wakes,
 * it reopens the stored cards without a message; a story event goes through OpenAtIndex, which
 * announces the card, opens it and stores it. Both paths end in the card's own Open, which swaps
 * its pictures and sets the flag that OpenedCount reads.
 */
#include "game/minigames/evidence/Board.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"

namespace Investigation::EvidenceBoard {

namespace {
// The key is built from the card's place in _evidences, for example "OpenedEvidence2" for the
// third card. Reordering the list would therefore attach stored progress to other cards.
std::string Key(int index) { return "OpenedEvidence" + std::to_string(index); }
}  // namespace

// Sets a fixed end state instead of toggling, so opening a card twice leaves it open. Any of the
// three objects may be unset.
void EvidencePresenter::Open() {
    if (_closedImage) _closedImage->SetActive(false);
    if (_openedImage) _openedImage->SetActive(true);
    if (_label) _label->SetActive(true);
    _open = true;
}

void EvidencePresenter::Bind(engine::ClassBinder<EvidencePresenter>& b) {
    b.field("_closedImage", &EvidencePresenter::_closedImage)
        .field("_openedImage", &EvidencePresenter::_openedImage)
        .field("_label", &EvidencePresenter::_label);
    b.method("Open", &EvidencePresenter::Open);
}

void Board::Awake() { LoadEvidences(); }

void Board::LoadEvidences() {
    // Cards whose stored value is not 1 are left untouched, not closed.
    for (std::size_t i = 0; i < _evidences.size(); ++i)
        if (_evidences[i] && SaveStore::GetInt(Key(static_cast<int>(i))) == 1) _evidences[i]->Open();
}

void Board::OpenAtIndex(int index) {
    // A card the board does not have: the story's data is wrong; nothing opens and nothing is stored.
    if (index < 0 || index >= static_cast<int>(_evidences.size()) || !_evidences[static_cast<std::size_t>(index)]) {
        engine::LogError("Board: no evidence card " + std::to_string(index) + " (the board has " +
                         std::to_string(_evidences.size()) + ")");
        return;
    }
    // Without a day logic the message is skipped, but the card still opens and is stored.
    if (_dayLogic)
        _dayLogic->PurchaseTextAnimation(SaveStore::GetInt("Language") != 0 ? "Открыта новая улика" : "New evidence unlocked", true);
    _evidences[static_cast<std::size_t>(index)]->Open();
    // Written under the key that LoadEvidences reads, so the card is open again when the board
    // next wakes.
    SaveEvidence(index);
}

void Board::OpenMainPhoto() {
    if (_animator) _animator->SetTrigger("Launch");
}

void Board::SaveEvidence(int index) { SaveStore::SetInt(Key(index), 1); }

int Board::OpenedCount() const {
    int n = 0;
    // The condition adds 1 for an open card and 0 for a closed or null one.
    for (const EvidencePresenter* p : _evidences) n += p && p->IsOpen();
    return n;
}

void Board::Bind(engine::ClassBinder<Board>& b) {
    b.field("_animator", &Board::_animator).field("_dayLogic", &Board::_dayLogic).field("_evidences", &Board::_evidences);
    b.method("OpenAtIndex", &Board::OpenAtIndex);
    b.method("OpenMainPhoto", &Board::OpenMainPhoto);
    b.method("LoadEvidences", &Board::LoadEvidences);
}

}  // namespace Investigation::EvidenceBoard

ENGINE_REGISTER_COMPONENT(Investigation::EvidenceBoard::EvidencePresenter);
ENGINE_REGISTER_COMPONENT(Investigation::EvidenceBoard::Board);
