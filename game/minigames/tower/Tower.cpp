/*
 * Counts a finished tower from the contact events of its blocks. The first element that reports a
 * block on it becomes the base, and later reports check whether the base carries a block that
 * itself carries one. Initialize has to run first, since it subscribes to the elements and sets
 * _canBuild. The callbacks and _startElement point into _towerElements, so that vector must not be
 * resized afterwards.
 */
#include "game/minigames/tower/Tower.h"
#include "game/story/dialogue/LocalisedText.h"

#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"

namespace BuildingTower {

void Tower::Initialize() {
    if (_initialized) return;  // a second activation must not subscribe twice
    _initialized = true;
    for (Section::Element& element : _towerElements) {
        element.Initialize();
        element.Put += [this](Section::Element* e) { TryToStartBuilding(e); };
        element.Removed += [this](Section::Element* e) { TryToDemolish(e); };
    }
    _canBuild = true;
}

void Tower::TryToStartBuilding(Section::Element* element) {
    // The first contact only names the base. If B lands on A, A is the base; when C then lands on
    // B, the chain A, B, C passes the check.
    if (!_startElement) {
        _startElement = element;
        return;
    }
    CheckForReachGoal();
}

void Tower::CheckForReachGoal() {
    if (!_startElement || !_startElement->HasUpper() || !_canBuild) return;
    if (_startElement->Upper()->HasUpper()) BuildTower();
}

void Tower::BuildTower() {
    // Cleared before Built is raised, so further contacts cannot count the same tower again.
    _canBuild = false;
    Built.Invoke();
    if (_dayLogic)
        _dayLogic->PurchaseTextAnimation(LocalisedText::Pick(std::string("Башенка построена"), std::string("The tower was built")), true);
}

void Tower::TryToDemolish(Section::Element* element) {
    // Only the base losing its block allows a new count; taking the third block off changes
    // nothing here.
    if (element != _startElement) return;
    _canBuild = true;
    _startElement = nullptr;
}

void Tower::OnDestroy() {
    // The checkers' callbacks point at elements that go away with this component, so they are cut
    // first.
    for (Section::Element& element : _towerElements) element.Release();
}

void Tower::Bind(engine::ClassBinder<Tower>& b) {
    b.field("_dayLogic", &Tower::_dayLogic);
    b.field("_towerElements", &Tower::_towerElements);
    b.method("Initialize", &Tower::Initialize);
    b.validate([](const Tower& t, engine::ValidationReport& r) {
        if (t._towerElements.size() < 3) r.Add("_towerElements", "needs at least three blocks");
        for (const auto& e : t._towerElements)
            if (!e.presenter().gameObject() || !e.presenter().collider()) r.Add("_towerElements", "a block lacks its object or collider");
    });
}

}  // namespace BuildingTower
ENGINE_REGISTER_COMPONENT(BuildingTower::Tower);
