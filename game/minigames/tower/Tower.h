#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/minigames/tower/Element.h"

class DayLogic;

namespace BuildingTower {

// Three blocks standing one on another make a built tower; it counts again only after the
// base has lost the block on it.
class Tower : public engine::Component {
public:
    ::DayLogic* _dayLogic = nullptr;
    std::vector<Section::Element> _towerElements;

    engine::Event<> Built;

    void Initialize();
    void TryToStartBuilding(Section::Element* element);
    void CheckForReachGoal();
    void BuildTower();
    void TryToDemolish(Section::Element* element);

    bool canBuild() const { return _canBuild; }
    const Section::Element* startElement() const { return _startElement; }
    bool initialized() const { return _initialized; }

    void OnDestroy() override;
    static void Bind(engine::ClassBinder<Tower>& b);

private:
    bool _canBuild = false;
    bool _initialized = false;
    Section::Element* _startElement = nullptr;
};

}  // namespace BuildingTower
