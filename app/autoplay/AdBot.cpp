/*
 * Decides frame by frame when the bot taps on rewarded videos. Frame gives a video on the screen
 * the first turn, then lets a short pause after the last tap run out, then handles the end-of-day
 * button or a producer's question by scene name. The handlers share Tap, which starts that pause,
 * and _waitFrames, which limits the wait for a button that cannot be tapped yet. SceneChanged has
 * to run for a new scene, since ProducerFrame reads the list it fills.
 */
#include "app/autoplay/AdBot.h"

#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/services/DoubleUpRevenueBtn.h"
#include "game/story/visitors/Producer.h"

namespace app::autoplay {

namespace {

// A well-mixed 32-bit hash of the seed and the day (splitmix-like).
std::uint32_t Mix(std::uint32_t seed, std::uint32_t day) {
    // The seed fills the high half and the day the low half, so each pair starts from a different
    // value: seed 1, day 2 gives 0x0000000100000002 before the constant is added.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | day) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace

AdBot::AdBot(engine::Engine& engine, const Observer& see, Hand& hand, std::uint32_t seed)
    : _engine(engine), _see(see), _hand(hand), _seed(seed) {}

bool AdBot::DoublesDay(std::uint32_t seed, int day) {
    // 0.5 * 4294967295.0 truncates to 2147483647, so hashes below that, about half of the days,
    // are doubled.
    return Mix(seed, static_cast<std::uint32_t>(day)) < static_cast<std::uint32_t>(kDoubleShare * 4294967295.0);
}

bool AdBot::Tap(const engine::GameObject* element) {
    auto p = _see.TapPoint(element);
    // A failed tap starts no pause, so the caller can try again on the next frame.
    if (!p) return false;
    _hand.Click(*p);
    _cooldown = 12;
    return true;
}

bool AdBot::Frame(const std::string& scene, int day) {
    if (VideoFrame()) return true;
    if (_cooldown > 0) {
        --_cooldown;
        return false;
    }
    if (scene == "EndDayScreen") return EndOfDayFrame(day);
    if (scene == "Day") return ProducerFrame();
    return false;
}

void AdBot::SceneChanged() { _producers.Fill(_engine); }

bool AdBot::VideoFrame() {
    if (!_netLooked) {
        _net = _engine.GetModule<engine::LocalAdNetwork>();
        // Kept apart from _net, so a missing module is looked up just once too.
        _netLooked = true;
    }
    engine::LocalAdNetwork* net = _net;
    if (!net || !net->showing()) {
        _closePressed = false;
        return false;
    }
    _activity = "watching a rewarded video";
    // The reward comes at the end of the countdown; then the close button ends the video.
    if (_closePressed || net->secondsLeft() > 0 || _hand.busy()) return true;
    engine::GameObject* close = net->screen() ? net->screen()->FindChild("Close") : nullptr;
    if (close && Tap(close)) {
        _closePressed = true;
        ++_stats.watched;
    }
    return true;
}

bool AdBot::EndOfDayFrame(int day) {
    if (_plain || _askedDay == day || !DoublesDay(_seed, day)) return false;
    auto* btn = _see.Find<DoubleUpRevenueBtn>();
    if (!btn || !btn->WholeBtn || !Observer::Shown(btn->WholeBtn)) return false;
    _activity = "waiting for a video to double the day";
    if (Tap(&btn->gameObject())) {
        _askedDay = day;
        ++_stats.doubleAsked;
        _waitFrames = 0;
        return true;
    }
    // No video within the wait: the day goes on undoubled.
    if (++_waitFrames > kWaitFrames) {
        // The 301st failed tap gives up: the day is marked as asked and later frames pass it by.
        _askedDay = day;
        _waitFrames = 0;
        return false;
    }
    return true;
}

bool AdBot::ProducerFrame() {
    Producer* producer = _producers.First();
    if (!producer || !producer->Answers || !Observer::Shown(producer->Answers)) {
        _waitFrames = 0;
        return false;
    }
    _activity = "answering the producer";
    if (_plain) {
        if (engine::GameObject* no = producer->Answers->FindChild("No"); no && Tap(no)) ++_stats.producerNo;
        return true;
    }
    if (producer->YesButton && Tap(&producer->YesButton->gameObject())) {
        ++_stats.producerYes;
        _waitFrames = 0;
        return true;
    }
    // If the tap on No fails, the count stays above the limit, and the next frame tries Yes and
    // then No again.
    if (++_waitFrames > kWaitFrames) {
        if (engine::GameObject* no = producer->Answers->FindChild("No"); no && Tap(no)) {
            ++_stats.producerNo;
            _waitFrames = 0;
        }
    }
    return true;
}

}  // namespace app::autoplay
