#pragma once
#include "app/autoplay/Observer.h"

namespace app::autoplay {

// The bot's part of the menu's daily gift: when the window is up it waits for the day's gift
// to be collected and a moment more, as a player would look at it, then says thanks.
class MenuBot {
public:
    // The button to tap now, or nullptr while the bot waits (or no gift window is shown).
    const engine::GameObject* GiftFrame(const Observer& see, const Observer::MenuView& menu);
    int giftsSeen() const { return _giftsSeen; }

private:
    int _shownFrames = 0;
    int _giftsSeen = 0;
};

}  // namespace app::autoplay
