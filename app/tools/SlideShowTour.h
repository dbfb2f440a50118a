#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace cwtools {

// The chapters' slide shows for the tour: each scene loaded as the game opens it and pictured
// once its first slide has faded fully in. False (with `why`) when a slide never showed.
bool TourSlideShows(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                    const std::function<void(const std::string&)>& shot, std::string& why);

}  // namespace cwtools
