/*
 * Times the tap on the daily gift's close button: the count rests while a gift unlocks, its first
 * frame counts the gift, and from frame 31 the button is returned.
 */
#include "app/autoplay/MenuBot.h"

#include "game/rewards/DailyGifts.h"

namespace app::autoplay {

namespace {
constexpr int kLookFrames = 30;  // the collected gift stays in view this long
}

const engine::GameObject* MenuBot::GiftFrame(const Observer& see, const Observer::MenuView& menu) {
    if (!menu.giftClose) {
        _shownFrames = 0;
        return nullptr;
    }
    const DailyGifts* gifts = see.Find<DailyGifts>();
    if (gifts && gifts->unlocking()) return nullptr;
    if (++_shownFrames == 1) ++_giftsSeen;
    return _shownFrames > kLookFrames ? menu.giftClose : nullptr;
}

}  // namespace app::autoplay
