#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace cwtools {

// The same free day in English and, after the bot switched the language through the day's
// settings panel, in Russian: day_en.png and day_ru.png through `shot`. False with a message
// when a picture could not be taken.
bool TourLanguages(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                   const std::function<void(const std::string&)>& shot, std::string& why);

}  // namespace cwtools
