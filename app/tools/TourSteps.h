#pragma once
#include <functional>

namespace engine {
class Engine;
}

namespace cwtools {

inline constexpr double kTourFrame = 1.0 / 60.0;

// Frames until `ready` holds (true) or `limit` frames have passed (false).
bool RunUntil(const std::function<void()>& frame, const std::function<bool()>& ready, int limit);
// A customer's goods on the left pan and the counter-weights opposite them in balance.
bool Balanced(engine::Engine& e);
// The customer at the counter (if any) has finished typing.
bool CustomerDoneSpeaking(engine::Engine& e);
// Plays (`play`, the bot's frames) up to a balanced weighing, at most a minute of the day; then
// the bot holds still (`tick`) while the pans level out and the customer finishes speaking.
// False when no customer was served in that minute.
bool ServeFirstCustomer(engine::Engine& e, const std::function<void()>& play, const std::function<void()>& tick);

}  // namespace cwtools
