#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class DayLogic;

namespace Investigation::EvidenceBoard {

// One card of the board: closed until opened, then its picture and label show.
class EvidencePresenter : public engine::Component {
public:
    engine::GameObject* _closedImage = nullptr;
    engine::GameObject* _openedImage = nullptr;
    engine::GameObject* _label = nullptr;

    void Open();
    bool IsOpen() const { return _open; }
    static void Bind(engine::ClassBinder<EvidencePresenter>& b);

private:
    bool _open = false;
};

// The evidence board: a row of cards opened by story events and remembered in
// "OpenedEvidence<i>"; OpenMainPhoto plays the final's "Launch".
class Board : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    DayLogic* _dayLogic = nullptr;
    std::vector<EvidencePresenter*> _evidences;

    void LoadEvidences();
    void OpenAtIndex(int index);
    void OpenMainPhoto();
    void SaveEvidence(int index);
    int OpenedCount() const;

    void Awake() override;
    static void Bind(engine::ClassBinder<Board>& b);
};

}  // namespace Investigation::EvidenceBoard
