/*
 * Handles the interview, dog, news and police buttons of a day, at most one tap per frame.
 * SceneChanged indexes the scene's buttons by the method their click calls, and must run before
 * DayFrame on each new scene because the lists hold raw pointers. DayFrame then tries interviews
 * first, the dog next, and last the news and the suspect, returning true when the frame is taken.
 */
#include "app/autoplay/StoryBot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/interviews/Interviewer.h"
#include "game/story/interviews/InterviewerContainer.h"

namespace app::autoplay {

void StoryBot::SceneChanged() {
    _buttons.clear();
    // Hidden buttons are listed too, since they may appear later in the day; BoundButton checks
    // visibility at the time of use. A button with several bound calls gets one entry for each.
    for (engine::Button* b : _see.FindAll<engine::Button>(true))
        for (const auto& call : b->onClick.boundCalls()) {
            // "Path#Type.Method(arg)": the method name after the last dot before any argument.
            const std::string& d = call.description;
            // Cutting at the bracket first keeps a dot inside the argument from being taken as the
            // separator: "A/B#T.Run(1.5)" gives "Run". Without a bracket the whole text is kept.
            const std::size_t open = d.find('(');
            const std::string head = d.substr(0, open);
            const std::size_t dot = head.rfind('.');
            if (dot != std::string::npos) _buttons.emplace_back(b, head.substr(dot + 1));
        }
    _quiz = nullptr;
    for (InterviewerContainer* c : _see.FindAll<InterviewerContainer>())
        if (c->gameObject().activeInHierarchy()) _quiz = c;
    _decided = nullptr;
    _choice = nullptr;
}

const engine::GameObject* StoryBot::BoundButton(const char* method) const {
    for (const auto& [button, name] : _buttons)
        if (name == method && Observer::Shown(&button->gameObject())) return &button->gameObject();
    return nullptr;
}

bool StoryBot::AnswerFrame(const TapFn& tap, std::string& activity) {
    const Interviewer* interview = _quiz ? _quiz->Current() : nullptr;
    const AnswerButtonsBuilder* buttons = interview ? interview->_buttonsBuilder : nullptr;
    if (!buttons || !buttons->_correctAnswer || !buttons->_correctAnswer->_button) return false;
    const engine::GameObject* correct = &buttons->_correctAnswer->_button->gameObject();
    if (!Observer::Shown(correct)) return false;
    // The choice is drawn once per interview and kept, so frames spent waiting for the tap to be
    // accepted don't redraw it and shift the mistake rate.
    if (_decided != interview) {
        _decided = interview;
        _choice = correct;
        std::vector<const engine::GameObject*> wrong;
        for (const AnswerPresenter* p : buttons->_incorrectAnswers)
            if (p && p->_button) wrong.push_back(&p->_button->gameObject());
        // With _mistakes at 0.25, a draw of 0.1 picks one of the wrong answers evenly and 0.6
        // keeps the correct one. The empty check comes first because size() - 1 would wrap around.
        if (!wrong.empty() && std::uniform_real_distribution<double>(0, 1)(_rng) < _mistakes)
            _choice = wrong[std::uniform_int_distribution<std::size_t>(0, wrong.size() - 1)(_rng)];
    }
    activity = "answering an interview";
    if (!tap(_choice)) return true;  // the buttons are still opening
    ++_stats.answers;
    _stats.wrongAnswers += _choice != correct;
    return true;
}

bool StoryBot::DayFrame(const Observer::DayView& v, const TapFn& tap, std::string& activity) {
    // Comes before the started check, so an interview is answered even while the day has not
    // begun.
    if (AnswerFrame(tap, activity)) return true;
    DayLogic* day = v.day;
    if (!day || !v.started) return false;
    if (v.banditAtCounter && day->banditsController) {
        const Bandit* bandit = day->banditsController->Current();
        if (bandit && bandit->gameObject().activeInHierarchy() && bandit->BanditName == ::BanditName::Wolf) {
            if (const engine::GameObject* dog = BoundButton("DogKillBandit")) {
                activity = "setting the dog on Wolf";
                // The frame is taken even if the tap is refused, so the dog is tried again before
                // anything else; only accepted taps are counted.
                if (tap(dog)) ++_stats.dogs;
                return true;
            }
        }
    }
    if (!day->HasClient) return false;
    Customer* atCounter = day->CurrentCustomer();
    if (!atCounter || !atCounter->gameObject().activeInHierarchy()) return false;

    // A bandit can also be the current customer, so the cast keeps one from being handled as a
    // news teller.
    if (atCounter->IsNews() && !dynamic_cast<Bandit*>(atCounter)) {
        if (const engine::GameObject* write = BoundButton("WriteNews")) {
            activity = "writing the news down";
            if (tap(write)) ++_stats.news;
            return true;
        }
    }
    if (atCounter == day->Suspect) {
        // The police button takes a press once his goods lie on a pan: until then the order is
        // weighed as usual, and the press comes before the confirm.
        if (const engine::GameObject* police = BoundButton("PressMentButton"); police && tap(police)) {
            activity = "calling the police on the suspect";
            ++_stats.arrests;
            return true;
        }
    }
    return false;
}

}  // namespace app::autoplay
