#pragma once
#include <functional>
#include <string>

#include "app/autoplay/Observer.h"

namespace engine {
class GameObject;
}
class GiftsQuest;
class Leaflets;

namespace app::autoplay {

struct ChapterTwoStats {
    int gifts = 0;      // gift button presses
    int leaflets = 0;   // leaflets handed out
    int bouquets = 0;   // bouquet drags onto a pan for Baby
};

// The second chapter's buttons and props: a red gift for a woman, a green one for a man, one
// leaflet per customer, and Lyuba's bouquet onto a pan while Baby waits. The stones need nothing
// of their own: they are counter-weights on the tray like the others.
class ChapterTwoBot {
public:
    using TapFn = std::function<bool(const engine::GameObject*)>;
    // Drags the body to the world point; false when it cannot be gripped now.
    using DragFn = std::function<bool(const engine::GameObject*, engine::Vec2)>;

    explicit ChapterTwoBot(Observer& see) : _see(see) {}

    void SceneChanged();
    bool DayFrame(const Observer::DayView& v, const TapFn& tap, const DragFn& drag, std::string& activity);
    const ChapterTwoStats& stats() const { return _stats; }

private:
    Observer& _see;
    GiftsQuest* _gifts = nullptr;
    Leaflets* _leaflets = nullptr;
    const engine::GameObject* _bouquet = nullptr;
    const engine::GameObject* _bouquetTriedFor = nullptr;
    ChapterTwoStats _stats;
};

}  // namespace app::autoplay
