#pragma once
#include <functional>
#include <memory>
#include <random>

#include "app/autoplay/Observer.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class Interviewer;
class InterviewerContainer;
class JournalistNews;

namespace app::autoplay {

struct StoryBotStats {
    int news = 0;           // news written down
    int answers = 0;        // interview answers given
    int wrongAnswers = 0;   // of those, deliberately wrong
    int arrests = 0;        // police button presses on the suspect
    int dogs = 0;           // dog button presses on Wolf
};

// The day's story buttons beyond bubbles: writes news down when a customer tells it, answers
// interviews (correct with probability 1 - mistakes), presses the police button on the suspect
// and the dog button on Wolf. Reads through the Observer, acts through the bot's taps.
class StoryBot {
public:
    using TapFn = std::function<bool(const engine::GameObject*)>;

    StoryBot(Observer& see, std::uint32_t seed, double mistakes) : _see(see), _rng(seed ^ 0x5EEDu), _mistakes(mistakes) {}

    void SceneChanged();
    // One decision for this frame; true when it tapped (or waits for something it started).
    bool DayFrame(const Observer::DayView& v, const TapFn& tap, std::string& activity);

    const StoryBotStats& stats() const { return _stats; }

private:
    // The shown button whose click is bound to the named method, or none.
    const engine::GameObject* BoundButton(const char* method) const;
    bool AnswerFrame(const TapFn& tap, std::string& activity);

    Observer& _see;
    std::mt19937 _rng;
    double _mistakes = 0;
    StoryBotStats _stats;
    std::vector<std::pair<engine::Button*, std::string>> _buttons;  // story buttons and their bound methods
    InterviewerContainer* _quiz = nullptr;
    const Interviewer* _decided = nullptr;  // the interview whose answer is chosen
    const engine::GameObject* _choice = nullptr;
};

}  // namespace app::autoplay
