#pragma once
#include <functional>
#include <string>

#include "app/autoplay/Observer.h"

namespace engine {
class GameObject;
}
namespace ThirdChapterQuests {
class ApplesWatering;
class PolicemanPhotos;
}  // namespace ThirdChapterQuests

namespace app::autoplay {

struct ChapterThreeStats {
    int waterings = 0;  // watering-can presses
    int photos = 0;     // camera presses on a club member at the counter
};

// The third chapter's buttons: the watering can once a day while the tree's quest runs, and the
// camera when a club member not yet photographed waits at the counter. The cookie-only days,
// the strange scales and the kitchen need nothing of their own: the weighing, the slide shows
// and the kitchen bot play them.
class ChapterThreeBot {
public:
    using TapFn = std::function<bool(const engine::GameObject*)>;

    explicit ChapterThreeBot(Observer& see) : _see(see) {}

    void SceneChanged();
    bool DayFrame(const Observer::DayView& v, const TapFn& tap, std::string& activity);
    const ChapterThreeStats& stats() const { return _stats; }

private:
    Observer& _see;
    ThirdChapterQuests::ApplesWatering* _tree = nullptr;
    ThirdChapterQuests::PolicemanPhotos* _photos = nullptr;
    const engine::GameObject* _camera = nullptr;
    ChapterThreeStats _stats;
};

}  // namespace app::autoplay
