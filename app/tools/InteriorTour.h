#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace cwtools {

// Dressed shops for the tour: the day in three sets of bought cosmetics and the upgrades
// screen's preview of the last one. Each picture goes through `shot`.
void TourInterior(const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                  const std::function<void(const std::string&)>& shot);

// The fullest set of cosmetics on a served customer (the order weighed, the customer speaking)
// at 4:3, 16:9 and 21:9: everything bought stays in sight of the scales, pans and bubbles.
void TourInteriorShapes(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                        const std::function<void(const std::string&)>& shot);

}  // namespace cwtools
