#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/RecipePlayer.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {

// A small state machine that plays timed recipes (fade, scale, move, rotate...) on its object.
// Parameters (triggers, bools, ints, floats) are set from code or scene-data calls; transitions
// whose conditions hold change the state once a frame at FramePoint::Animators. Each enable
// starts again in the default state (the first state when none is named).
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    bool unscaledTime = false;

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Enters a state at once (restarting it when it is the current one).
    void Play(const std::string& stateName);
    const std::string& currentState() const { return _current; }
    bool IsInState(const std::string& name) const { return _current == name; }
    // Seconds spent in the current state.
    float stateTime() const { return _stateTime; }
    // True once the current state's recipe ran to its end (never for a looping state).
    bool stateFinished() const { return _finished; }
    const AnimatorState* FindState(const std::string& name) const;

    // What happened, oldest first: "trigger:pop", "reset:pop", "bool:open=true", "int:n=3",
    // "float:speed=0.5", "state:Pop". Keeps the last kHistoryLimit entries.
    const std::vector<std::string>& history() const { return _history; }
    void ClearHistory() { _history.clear(); }
    static constexpr std::size_t kHistoryLimit = 256;

    // One frame: picks a transition or advances the current recipe. Called by the module.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ClassBinder<Animator>& b);

private:
    void EnterState(const AnimatorState& s);
    void Advance(float dt);
    const AnimatorTransition* PickTransition() const;
    const AnimatorState* CurrentState() const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Record(std::string entry);

    std::set<std::string> _triggers;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::string _current;
    mutable std::size_t _currentIndex = 0;  // where CurrentState found _current last
    float _stateTime = 0;
    bool _finished = false;
    RecipePlayer _player;
    std::vector<std::string> _history;
};

}  // namespace engine
