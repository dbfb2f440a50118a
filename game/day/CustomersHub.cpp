/*
 * Holds the list of customers, filters it by group and reorders it in place; validation reports an
 * empty list.
 */
#include "game/day/CustomersHub.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/day/Customer.h"

std::vector<Customer*> CustomersHub::Women() const {
    std::vector<Customer*> out;
    // Empty slots are skipped here, though Shuffle moves them like the rest.
    for (Customer* c : _customers)
        if (c && c->Groups == Customer::Group::Woman) out.push_back(c);
    return out;
}

void CustomersHub::Shuffle() {
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and no pass instead
    // of wrapping round.
    for (int k = static_cast<int>(_customers.size()) - 1; k >= 1; --k) {
        const int j = engine::Random::Range(0, k + 1);
        std::swap(_customers[j], _customers[k]);
    }
}

void CustomersHub::Bind(engine::ClassBinder<CustomersHub>& b) {
    b.field("_customers", &CustomersHub::_customers);
    b.method("Shuffle", &CustomersHub::Shuffle);
    b.validate([](const CustomersHub& h, engine::ValidationReport& r) {
        if (h._customers.empty()) r.Add("_customers", "needs at least one customer");
    });
}
ENGINE_REGISTER_COMPONENT(CustomersHub);
