#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/day/Customer.h"
#include "game/story/dialogue/ReplicasBuilder.h"

// Configures a customer object from its settings: identity, group, gender, body and faces,
// and its phrase pools.
class CustomerFactory : public engine::Component {
public:
    Customer* Target() const { return _target; }

    void Create();
    void Clear();

    static void Bind(engine::ClassBinder<CustomerFactory>& b);

private:
    Customer* _target = nullptr;
    std::string _ppid;
    Customer::Group _group = Customer::Group::Man;
    Customer::Gender _gender = Customer::Gender::Male;
    engine::Sprite* _body = nullptr;
    std::vector<engine::Sprite*> _faces;
    NPC::Dialogue::ReplicasBuilder _replicasBuilder;
};
