#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace app::autoplay {

class Observer;

// What the language switch did: the day it happened on and the languages (0 English, 1 Russian).
struct LanguageSwitchStats {
    int day = 0;  // 0: not switched
    int from = -1;
    int to = -1;
};

// Switches the language once, on the day scene of a given day, the way a player does: the gear
// button, the language dropdown, the other language in its list, the panel's close button.
// It starts once the day has run a moment and the gear takes a tap.
class LanguageBot {
public:
    using TapFn = std::function<bool(const engine::GameObject*, int cooldownFrames)>;
    explicit LanguageBot(int day) : _day(day) {}

    // True when it used the frame. `idle`: the rest of the bot is between gestures.
    bool Frame(const std::string& scene, int days, bool idle, const Observer& see, const TapFn& tap);

    const LanguageSwitchStats& stats() const { return _stats; }
    const std::string& activity() const { return _activity; }

    static constexpr int kStartFrames = 240;  // the day runs this long before the switch
    static constexpr int kStepFrames = 600;   // a step that shows nothing in this time is given up

private:
    enum class Step { Waiting, Open, Dropdown, Pick, Close, Closing, Done };
    void To(Step s) {
        _step = s;
        _stepFrames = 0;
    }

    int _day;
    Step _step = Step::Waiting;
    int _dayFrames = 0;
    int _stepFrames = 0;
    int _to = -1;
    LanguageSwitchStats _stats;
    std::string _activity;
};

}  // namespace app::autoplay
