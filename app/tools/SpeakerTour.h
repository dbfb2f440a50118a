#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace cwtools {

// Story characters speaking at the counter, each picture at another window shape and language:
// the banker on the second day (16:9, Russian), the candidate's first visit (4:3, Russian) and
// the three bandits on the third day (21:9, English). Each bubble is pictured once its phrase is
// typed. False with a message when a speaker did not speak.
bool TourSpeakers(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                  const std::function<void(const std::string&)>& shot, std::string& why);

}  // namespace cwtools
