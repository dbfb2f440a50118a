#pragma once
#include <functional>
#include <string>

namespace cwtools {

// Dressed shops for the tour: the day in three sets of bought cosmetics and the upgrades
// screen's preview of the last one. Each picture goes through `shot`.
void TourInterior(const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                  const std::function<void(const std::string&)>& shot);

}  // namespace cwtools
