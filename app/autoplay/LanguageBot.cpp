/*
 * Changes the stored language once through the settings panel, as a state machine advanced by
 * calls to Frame. Each tapping step tries again on later frames until the tap callback accepts,
 * then To moves on and restarts the step's frame count. The store, not the tap, proves the choice:
 * the panel is closed only once the new value is there, and the stats get their day only once the
 * panel is gone.
 */
#include "app/autoplay/LanguageBot.h"

#include "app/autoplay/Observer.h"
#include "engine/core/Log.h"
#include "game/progress/SaveStore.h"

namespace app::autoplay {

namespace {
constexpr const char* kGear = "Canvas/TopBar/SettingsButton";
constexpr const char* kPanel = "Canvas/SettingsPanel";
constexpr const char* kDropdown = "Canvas/SettingsPanel/Panel/LanguageDropdown";
constexpr const char* kList = "Canvas/Dropdown List";
constexpr const char* kClose = "Canvas/SettingsPanel/Panel/Close";
}  // namespace

bool LanguageBot::Frame(const std::string& scene, int days, bool idle, const Observer& see, const TapFn& tap) {
    if (_day <= 0 || _step == Step::Done) return false;
    if (scene != "Day" || days != _day) {
        // Left mid-way (the day ended): start over on the next day scene of that day.
        if (_step != Step::Waiting) To(Step::Waiting);
        _dayFrames = 0;
        return false;
    }
    if (_step == Step::Waiting) {
        // The count goes up before the other tests, so a busy bot does not hold it back; with
        // kStartFrames at 240 the earliest start is the 240th frame.
        if (++_dayFrames < kStartFrames || !idle || !see.TapPoint(see.Object(kGear))) return false;
        To(Step::Open);
    }
    if (++_stepFrames > kStepFrames) {
        engine::LogWarning("autoplay: the language switch stopped: nothing came of the last tap");
        To(Step::Done);
        return false;
    }
    _activity = "switching the language in the settings panel";
    const engine::GameObject* panel = see.Object(kPanel);
    switch (_step) {
        case Step::Open:
            if (tap(see.Object(kGear), 20)) To(Step::Dropdown);
            return true;
        case Step::Dropdown:
            if (Observer::Shown(panel) && tap(see.Object(kDropdown), 15)) To(Step::Pick);
            return true;
        case Step::Pick: {
            const engine::GameObject* list = see.Object(kList);
            if (!Observer::Shown(list)) return true;
            // A stored value other than 1 counts as 0. A stored 1 therefore gives _to = 0 and a
            // tap on "Item 0".
            const int from = SaveStore::GetInt("Language") == 1 ? 1 : 0;
            _to = 1 - from;
            if (tap(Observer::Descendant(list, "Item " + std::to_string(_to)), 15)) {
                _stats.from = from;
                To(Step::Close);
            }
            return true;
        }
        case Step::Close:
            if (SaveStore::GetInt("Language") == _to && tap(see.Object(kClose), 20)) To(Step::Closing);
            return true;
        case Step::Closing:
            if (Observer::Shown(panel)) {
                // Going back to Close restarts the frame count, so the retry gets a full
                // allowance.
                if (_stepFrames > 60) To(Step::Close);  // the close tap was lost: again
                return true;
            }
            _stats.day = days;
            _stats.to = _to;
            To(Step::Done);
            return false;
        default:
            return false;
    }
}

}  // namespace app::autoplay
