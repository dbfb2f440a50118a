/*
 * Looks up the tree, the photo quest and the camera once per scene, then lets DayFrame press at
 * most one button a call through the caller's tap function, with watering ahead of photographs.
 */
#include "app/autoplay/ChapterThreeBot.h"

#include "engine/core/GameObject.h"
#include "game/minigames/chapter3/ThirdChapterQuests.h"

namespace app::autoplay {

void ChapterThreeBot::SceneChanged() {
    const auto trees = _see.FindAll<ThirdChapterQuests::ApplesWatering>(true);
    _tree = trees.empty() ? nullptr : trees.front();
    const auto photos = _see.FindAll<ThirdChapterQuests::PolicemanPhotos>(true);
    _photos = photos.empty() ? nullptr : photos.front();
    _camera = _see.Object("Canvas/Chapter3/Camera");
}

bool ChapterThreeBot::DayFrame(const Observer::DayView& v, const TapFn& tap, std::string& activity) {
    if (!v.day || !v.started || v.banditAtCounter) return false;
    if (_tree && _tree->_potButton && Observer::Shown(_tree->_potButton) && !_tree->IsWateringToday() && _tree->GetValue() > 0) {
        activity = "watering Grandpa's apple tree";
        // The frame is taken even when the tap fails, but only a successful tap is counted.
        if (tap(_tree->_potButton)) ++_stats.waterings;
        return true;
    }
    if (_photos && Observer::Shown(_camera)) {
        const int id = _photos->GetCurrentCultMemberId();
        // A negative id stops here and is never passed on to the captured check.
        if (id >= 0 && !_photos->IsCurrentCultMemberCaptured(id)) {
            activity = "photographing a club member";
            if (tap(_camera)) ++_stats.photos;
            return true;
        }
    }
    return false;
}

}  // namespace app::autoplay
