/*
 * Runs a state machine whose states play recipes through a RecipePlayer. Each Tick either takes
 * one transition or advances the current recipe. Advance passes time left over from an ended
 * recipe on to the next loop or state, so chains don't lose time at the joins. The current state
 * is kept by name and looked up when needed, because recipe steps can run hooks that change the
 * state list. Parameter changes and state entries also go into a bounded history.
 */
#include "engine/anim/Animator.h"

#include <set>
#include <sstream>

#include "engine/anim/AnimatorModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {
// Bounds "next" chains and zero-length loops within one frame.
constexpr int kMaxStateChangesPerFrame = 16;
}  // namespace

// Drops the oldest entry before adding, so the history never grows past kHistoryLimit.
void Animator::Record(std::string entry) {
    if (_history.size() >= kHistoryLimit) _history.erase(_history.begin());
    _history.push_back(std::move(entry));
}

// Triggers form a set: setting one twice before it is consumed fires one transition, though the
// history shows both calls.
void Animator::SetTrigger(const std::string& name) {
    _triggers.insert(name);
    Record("trigger:" + name);
}

void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
    Record("reset:" + name);
}

bool Animator::GetTrigger(const std::string& name) const { return _triggers.count(name) > 0; }

// Setting the value already stored leaves no history entry. The first call for a name is recorded
// even when it sets false, the value an unset bool reads as.
void Animator::SetBool(const std::string& name, bool value) {
    auto it = _bools.find(name);
    if (it != _bools.end() && it->second == value) return;
    _bools[name] = value;
    Record("bool:" + name + (value ? "=true" : "=false"));
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

// Integers and floats are stored and recorded, but ConditionsHold reads only triggers and bools,
// so they cause no transition by themselves.
void Animator::SetInteger(const std::string& name, int value) {
    auto it = _ints.find(name);
    if (it != _ints.end() && it->second == value) return;
    _ints[name] = value;
    Record("int:" + name + "=" + std::to_string(value));
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    auto it = _floats.find(name);
    if (it != _floats.end() && it->second == value) return;
    _floats[name] = value;
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream s;
    s << value;
    Record("float:" + name + "=" + s.str());
}

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

// The first state with the name wins. The pointer refers into states and must not be kept across a
// change to that vector.
const AnimatorState* Animator::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// An unknown name logs a warning and leaves the current state running.
void Animator::Play(const std::string& stateName) {
    const AnimatorState* s = FindState(stateName);
    if (!s) {
        LogWarning("Animator on '" + gameObject().path() + "': no state '" + stateName + "'");
        return;
    }
    EnterState(*s);
}

// Name, clock and history are updated before the recipe begins, so hooks run by its steps already
// see the new state.
void Animator::EnterState(const AnimatorState& s) {
    const AnimatorState state = s;  // entering may run hooks that change the state list
    _current = state.name;
    _stateTime = 0;
    _finished = false;
    Record("state:" + state.name);
    _player.Begin(state.recipe, gameObject());
    // Zero time still starts the first step and runs leading instant steps now, and may even carry
    // on into "next".
    Advance(0);
}

// Returns null when no state has the current name, for example before any state was entered.
const AnimatorState* Animator::CurrentState() const {
    // The index found last time, if it still names the current state; a scan otherwise.
    if (_currentIndex < states.size() && states[_currentIndex].name == _current) return &states[_currentIndex];
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == _current) {
            _currentIndex = i;
            return &states[i];
        }
    return nullptr;
}

// With both a trigger and a bool named, both must hold. With neither, the transition never fires.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.trigger.empty() && t.boolName.empty()) return false;
    if (!t.trigger.empty() && (_triggers.empty() || !GetTrigger(t.trigger))) return false;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.value) return false;
    return true;
}

// The first pass also notes whether any state-bound transition holds, so the second runs only when
// needed. An Any transition to Open on a bool alone is skipped while in Open; otherwise it would
// restart Open every frame the bool held.
const AnimatorTransition* Animator::PickTransition() const {
    // "Any" transitions first, then those from the current state, in data order. A transition
    // from Any without a trigger does not re-enter the state it leads to.
    // The conditions are checked first: on most frames none hold and no name is compared.
    bool fromStateHolds = false;
    for (auto& t : transitions) {
        if (!ConditionsHold(t)) continue;
        if (!t.fromAny()) fromStateHolds = true;
        else if ((t.to != _current || !t.trigger.empty()) && FindState(t.to)) return &t;
    }
    if (!fromStateHolds || _current.empty()) return nullptr;
    for (auto& t : transitions)
        if (!t.fromAny() && t.from == _current && ConditionsHold(t) && FindState(t.to)) return &t;
    return nullptr;
}

// With 0.5 s to spend on a 0.3 s recipe that has a "next", the player returns 0.2; the next state
// starts with its clock at 0.2 and its recipe advanced by the same amount.
void Animator::Advance(float dt) {
    if (_finished) {
        // The recipe has ended; while the state's data still says it neither loops nor goes on,
        // nothing but the clock moves.
        const AnimatorState* s = CurrentState();
        if (!s || (!s->loop && s->next.empty())) {
            _stateTime += dt;
            return;
        }
    }
    // A negative result means the recipe is still running or was cut short, so the loop below is
    // skipped.
    float left = _player.Advance(dt);
    _stateTime += dt;
    for (int changes = 0; left >= 0 && changes < kMaxStateChangesPerFrame; ++changes) {
        const AnimatorState* s = CurrentState();
        if (!s) return;
        // Looping restarts the recipe without resetting _stateTime or adding a history entry, so
        // the clock counts across passes.
        if (s->loop) {
            _player.Begin(s->recipe, gameObject());
            // A loop with no duration runs its steps once a frame.
            if (s->length() <= 0) {
                _player.Advance(0);
                return;
            }
            left = _player.Advance(left);
        } else if (!s->next.empty() && FindState(s->next)) {
            const AnimatorState next = *FindState(s->next);
            _current = next.name;
            _finished = false;
            _stateTime = left;
            Record("state:" + next.name);
            _player.Begin(next.recipe, gameObject());
            left = _player.Advance(left);
        } else {
            // Reached when there is no "next" or it names no existing state: the machine stays
            // here.
            _finished = true;
            return;
        }
    }
}

// The trigger is erased before entering, so one set again by a hook during entry survives for a
// later frame. PickTransition returns only transitions whose target exists, which is why FindState
// is dereferenced unchecked. This frame's dt is not spent on the new state.
void Animator::Tick(float dt) {
    if (const AnimatorTransition* t = PickTransition()) {
        if (!t->trigger.empty()) _triggers.erase(t->trigger);
        EnterState(*FindState(t->to));  // the new state starts this frame
        return;
    }
    if (!_current.empty()) Advance(dt);
}

// Starts the default state again but keeps triggers and parameters from before. A default name
// that matches no state enters nothing.
void Animator::OnEnable() {
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<AnimatorModule>()) m->Add(this);
    const AnimatorState* start = defaultState.empty() ? (states.empty() ? nullptr : &states.front()) : FindState(defaultState);
    if (start) EnterState(*start);
}

// Only stops the ticks; animated values stay where the last step put them.
void Animator::OnDisable() {
    if (auto* e = Engine::Current())
        if (auto* m = e->GetModule<AnimatorModule>()) m->Remove(this);
}

void Animator::Bind(ClassBinder<Animator>& b) {
    b.field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("unscaledTime", &Animator::unscaledTime)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger)
        .method("Play", &Animator::Play);
    // Reports problems under paths such as states[1].recipe[0], so an author can find the entry.
    b.checkOnLoad([](const Animator& a, ValidationReport& r) {
        std::set<std::string> names;
        for (std::size_t i = 0; i < a.states.size(); ++i) {
            const auto& s = a.states[i];
            const std::string at = "states[" + std::to_string(i) + "]";
            // A state called "Any" could not be told apart from the wildcard in a transition's
            // "from".
            if (s.name.empty()) r.Add(at + ".name", "a state needs a name");
            else if (s.name == "Any") r.Add(at + ".name", "'Any' is reserved for transitions");
            else if (!names.insert(s.name).second) r.Add(at + ".name", "two states are named '" + s.name + "'");
            if (!s.next.empty() && !a.FindState(s.next)) r.Add(at + ".next", "no state '" + s.next + "'");
            for (std::size_t k = 0; k < s.recipe.size(); ++k)
                if (auto p = s.recipe[k].Problem(); !p.empty()) r.Add(at + ".recipe[" + std::to_string(k) + "]", p);
        }
        if (!a.defaultState.empty() && !a.FindState(a.defaultState)) r.Add("defaultState", "no state '" + a.defaultState + "'");
        for (std::size_t i = 0; i < a.transitions.size(); ++i) {
            const auto& t = a.transitions[i];
            const std::string at = "transitions[" + std::to_string(i) + "]";
            if (!t.fromAny() && !a.FindState(t.from)) r.Add(at + ".from", "no state '" + t.from + "'");
            if (!a.FindState(t.to)) r.Add(at + ".to", "no state '" + t.to + "'");
            if (t.trigger.empty() && t.boolName.empty()) r.Add(at, "a transition needs a \"trigger\" or a \"bool\"");
        }
    });
}
ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine
