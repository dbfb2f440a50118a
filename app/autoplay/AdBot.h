#pragma once
#include <cstdint>
#include <string>

#include "app/autoplay/SceneList.h"

namespace engine {
class Engine;
class GameObject;
class LocalAdNetwork;
}  // namespace engine
class Producer;

namespace app::autoplay {

class Observer;
class Hand;

// What the bot did with rewarded videos.
struct AdStats {
    int doubleAsked = 0;     // presses of the end-of-day doubling button
    int producerYes = 0;     // "yes" to a producer
    int producerNo = 0;      // "no" to a producer (no video came in time)
    int watched = 0;         // videos closed after their reward
};

// The bot's part with rewarded videos, through the same taps as the rest of the bot: on a share
// of end-of-day screens (kDoubleShare, drawn per day from the seed) it presses the doubling
// button once a video is ready; it answers a producer "yes" (or "no" when no video comes within
// kWaitFrames); on the advertisement screen it waits for the reward and presses the close button.
class AdBot {
public:
    static constexpr double kDoubleShare = 0.5;
    static constexpr int kWaitFrames = 300;

    AdBot(engine::Engine& engine, const Observer& see, Hand& hand, std::uint32_t seed);

    // True when it used the frame (a tap, or the video screen is up).
    bool Frame(const std::string& scene, int day);
    // Whether the bot doubles the end-of-day screen shown with "Days" = `day` (the day before it),
    // the same for a seed and a day.
    static bool DoublesDay(std::uint32_t seed, int day);

    // Lists the new scene's producers.
    void SceneChanged();

    // Plain days: no doubling, and a producer's offer is turned down at once (no money from videos).
    void SetPlain(bool plain) { _plain = plain; }

    const AdStats& stats() const { return _stats; }
    const std::string& activity() const { return _activity; }

private:
    bool VideoFrame();
    bool EndOfDayFrame(int day);
    bool ProducerFrame();
    bool Tap(const engine::GameObject* element);

    engine::Engine& _engine;
    const Observer& _see;
    Hand& _hand;
    std::uint32_t _seed;
    AdStats _stats;
    std::string _activity;
    int _askedDay = -1;     // the day whose doubling was asked for
    int _waitFrames = 0;
    int _cooldown = 0;
    bool _closePressed = false;  // for the video on the screen
    bool _plain = false;
    SceneList<Producer> _producers;
    // The engine's modules are made with it and kept for its life: looked up once.
    engine::LocalAdNetwork* _net = nullptr;
    bool _netLooked = false;
};

}  // namespace app::autoplay
