#pragma once
#include <random>
#include <set>
#include <string>

#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app::autoplay {

struct CookieStats {
    int opened = 0;     // visits to the machine
    int strokes = 0;    // glaze drags
    int sprinkles = 0;  // taps that placed a sprinkle
    int bought = 0;     // cookies bought
    int onScales = 0;   // painted cookies that came to the scales in a day
    int ordered = 0;    // cookies glazed in the colour an open order asks
};

// The bot's visit to the cookie machine. From the end-of-day screen of `day` on (once), it opens
// the machine through the story's slide show "ToCookietron", picks a cutter by the seed, glazes
// three stripes (flame, yellow, green) with real drags, scatters five sprinkles, buys and goes
// back. In the days after it counts the painted cookies put on the scales.
class CookieBot {
public:
    CookieBot(engine::Engine& engine, int day, std::uint32_t seed);

    // True when it acted this frame (the main bot then waits).
    bool Frame(const std::string& scene, Hand& hand, const Observer& see);
    const CookieStats& stats() const { return _stats; }

private:
    bool Machine(Hand& hand, const Observer& see);
    std::string OrderedColour();
    bool TapObject(const std::string& path, Hand& hand, const Observer& see);
    engine::Vec2 OnCookie(float x, float y) const;  // cookie-relative world offsets to screen

    engine::Engine& _engine;
    int _day;
    std::mt19937 _rng;
    bool _sent = false;
    int _step = 0;
    int _wait = 0;
    CookieStats _stats;
    std::string _lastScene;
    std::set<const engine::GameObject*> _seen;
};

}  // namespace app::autoplay
