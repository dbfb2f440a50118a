#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class Animator;
class Image;
class Sprite;
class Text;
}  // namespace engine

// One day of the gift row in the window: its look before and after collection, and the reward
// it hands out when it is collected as today's gift.
class DailyGiftPresenter : public engine::Component {
public:
    static const char* const Shoot;  // the stars' celebration trigger

    engine::Animator* _stars = nullptr;  // may be absent
    engine::Image* _background = nullptr;
    engine::Sprite* _gottenBackground = nullptr;
    engine::Text* _label = nullptr;
    engine::Color _gottenTextColor{1, 1, 1, 1};
    engine::Image* _mask = nullptr;

    // The gotten look: label colour, mask hidden, gotten background.
    void Unlock();
    // Today's gift: stars, the gotten look, then the reward.
    void UnlockLikeCurrent();
    // Back to the look of a day still to come (the row started again).
    void Relock();
    bool unlocked() const { return _unlocked; }

    static void Bind(engine::ClassBinder<DailyGiftPresenter>& b);

protected:
    virtual void OnUnlockLikeCurrent() {}

private:
    bool _unlocked = false;
    engine::Color _lockedTextColor;
    engine::Sprite* _lockedBackground = nullptr;
};

// A day with one reward.
class DefaultGiftPresenter : public DailyGiftPresenter {
public:
    engine::BoundEvent _unlock;

    static void Bind(engine::ClassBinder<DefaultGiftPresenter>& b);

protected:
    void OnUnlockLikeCurrent() override;
};

// A day whose reward is an item, with another reward (and look) for a player who already owns
// that item when the menu opens.
class AlternateGiftPresenter : public DailyGiftPresenter {
public:
    std::string _checkablePPID;
    engine::GameObject* _defaultPresenter = nullptr;
    engine::GameObject* _alternatePresenter = nullptr;
    engine::BoundEvent _defaultUnlock;
    engine::BoundEvent _alternateUnlock;

    bool alternate() const { return _targetEvent == &_alternateUnlock; }

    static void Bind(engine::ClassBinder<AlternateGiftPresenter>& b);

protected:
    void Awake() override;
    void OnUnlockLikeCurrent() override;

private:
    engine::BoundEvent* _targetEvent = &_defaultUnlock;
};
