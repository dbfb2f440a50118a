#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class Customer;

// The ordinary customers of the shop, in the order the day serves them.
class CustomersHub : public engine::Component {
public:
    const std::vector<Customer*>& Customers() const { return _customers; }
    void Customers(std::vector<Customer*> value) { _customers = std::move(value); }
    // A new list of the customers whose group is Woman.
    std::vector<Customer*> Women() const;
    // Fisher-Yates over the engine's random generator.
    void Shuffle();

    static void Bind(engine::ClassBinder<CustomersHub>& b);

private:
    std::vector<Customer*> _customers;
};
