#pragma once
#include <map>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
}

namespace BuildingTower::Section {

class Element;

// Added at run time to a block: reports a block that comes onto this one's top trigger from
// above (Put) and the moment it has left it again (Removed).
class ContactChecker : public engine::Component {
public:
    Element* Owner = nullptr;
    engine::Event<Element*> Put;
    engine::Event<> Removed;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static void Bind(engine::ClassBinder<ContactChecker>& b);

private:
    // The checker of the block on the other side of a contact of this block's top trigger
    // with that block's solid collider; null otherwise.
    ContactChecker* OtherOnTop(engine::Collider2D& other) const;

    engine::Transform* _transform = nullptr;
    // Solid colliders of each block above that are inside the top trigger now.
    std::map<ContactChecker*, int> _above;
};

}  // namespace BuildingTower::Section
