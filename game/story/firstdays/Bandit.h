#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "game/day/Customer.h"

enum class BanditName { Peper = 0, Wolf = 1, Bush = 2 };

// A bandit who comes among the customers and demands the sweet on the scales for nothing.
class Bandit : public Customer {
public:
    ::BanditName BanditName = ::BanditName::Peper;
    std::string tmp;
    std::vector<std::string> StartRU;
    std::vector<std::string> StartEN;
    std::vector<std::string> StealRU;
    std::vector<std::string> StealEN;
    std::vector<std::string> FailRU;
    std::vector<std::string> FailEN;

    // The enumerator's name: the store key that marks this bandit beaten.
    static const char* NameOf(::BanditName name);

    engine::Routine IEComeToShop(float RandomSpawnTime) override;
    void SetHello() override;
    void SetPhrase(int DoneID) override;

    void Awake() override;
    static void Bind(engine::ClassBinder<Bandit>& b);
};
