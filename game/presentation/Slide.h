#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

// One full-screen picture of a slide show. Show() raises _opened and fires the "Show" trigger of
// the animator on the slide's object, whose state reveals it. A click on the optional _button
// raises _clicked.
class Slide : public engine::Component {
public:
    engine::Button* _button = nullptr;
    engine::BoundEvent _opened;
    engine::BoundEvent _clicked;

    static constexpr const char* ShowTrigger = "Show";

    void Show();
    engine::Animator* animator() const { return _animator; }

    static void Bind(engine::ClassBinder<Slide>& b);

protected:
    void Awake() override;

private:
    engine::Animator* _animator = nullptr;
};
