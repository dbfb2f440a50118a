#pragma once
#include <string>

#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"

namespace app::autoplay {

struct KitchenStats {
    int visits = 0;    // kitchens opened from the end-of-day screen
    int dragged = 0;   // ingredients carried into the boiler
    int cooked = 0;    // cook presses that found a recipe
};

// The bot's cooking. When the end-of-day screen shows the Kitchen button and a sweet is out of
// stock (-2), it opens the kitchen, turns the book to that sweet's page, scrolls the shelf, drags
// each ingredient of the page into the boiler, presses Cook and waits for the show; sweets whose
// ingredients are not all on the shelf are left. Then back, or on into the secret room.
class KitchenBot {
public:
    // True when it acted this frame (the main bot then waits).
    bool Frame(const std::string& scene, Hand& hand, const Observer& see);
    const KitchenStats& stats() const { return _stats; }

private:
    bool Kitchen(Hand& hand, const Observer& see);
    int NextRecipe(const Observer& see) const;
    bool TapObject(const std::string& path, Hand& hand, const Observer& see);

    std::string _lastScene;
    int _wait = 0;
    int _recipe = -1;      // the recipe being cooked
    std::size_t _next = 0; // its next ingredient
    bool _leaving = false;
    KitchenStats _stats;
};

}  // namespace app::autoplay
