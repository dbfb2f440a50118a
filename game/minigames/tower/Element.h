#pragma once
#include <memory>

#include "engine/core/BindFwd.h"
#include "engine/core/Event.h"
#include "game/minigames/tower/Presenter.h"

namespace BuildingTower::Section {

class ContactChecker;

// One tower block: knows the block standing on it, through a small trigger box it makes at its
// own top edge.
class Element {
public:
    engine::Event<Element*> Put;
    engine::Event<Element*> Removed;

    Element* Upper() const { return _upperElement; }
    int Weight() const { return _weight; }
    bool HasUpper() const { return _upperElement != nullptr; }
    const Presenter& presenter() const { return _presenter; }

    void Initialize();
    void CreateTrigger();
    void OnPut(Element* contact);
    void OnRemoved();
    // Cuts the ties with the block's checker (the element goes away with its tower).
    void Release();

    static void Bind(engine::ClassBinder<Element>& b);

    int _weight = 0;
    Presenter _presenter;

private:
    ContactChecker* _contactChecker = nullptr;
    std::weak_ptr<void> _checkerLife;
    Element* _upperElement = nullptr;
};

}  // namespace BuildingTower::Section
