#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace cwtools {

// The balance lamp bought, on the classic and the electric scales: 50 g short (amber) and level
// (green), the counter-weights carried by pointer drags. Each picture goes through `shot`.
void TourLamp(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
              const std::function<void(const std::string&)>& shot);

}  // namespace cwtools
