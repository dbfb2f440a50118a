#pragma once
#include <array>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

// The weight sensor of one pan: a trigger area that collects the released bodies lying in it,
// sums their masses and lays them out on the pan. Bodies carry the tag "Weight".
class Pot : public engine::Component {
public:
    // Sum of the masses of the bodies in `objects`, kg.
    float Weight = 0;
    // The bodies on the pan, in the order they arrived.
    std::vector<engine::GameObject*> objects;
    engine::Transform* SoloPosition = nullptr;
    std::array<engine::Transform*, 2> Double{};
    std::array<engine::Transform*, 3> Triple{};

    bool Holds(const engine::GameObject* o) const;

    void Awake() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static void Bind(engine::ClassBinder<Pot>& b);

private:
    void LayOut();
    // The sound of a body landing: the audio source on the pot's object, when there is one.
    engine::AudioSource* _landing = nullptr;
};
