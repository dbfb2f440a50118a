#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}  // namespace engine
class Slide;

// A story told in full-screen slides. The first slide shows when the scene starts; each press of
// the continue button shows the next one, at most once per _delayBetweenSlides. The press after
// the last slide shows the blackout, disables the button and, _blackoutDuration seconds later,
// raises _ended (bound in the scene data to what comes next).
class SlideShow : public engine::Component {
public:
    engine::Button* _continueButton = nullptr;
    std::vector<Slide*> _slides;
    Slide* _blackout = nullptr;
    float _blackoutDuration = 1;
    float _delayBetweenSlides = 1;
    engine::BoundEvent _ended;

    // Shows the slide at _index and moves on to the next one.
    void Next();
    // Bound to the continue button when the slide show is created.
    void OnContinue();

    int index() const { return _index; }
    bool stepping() const { return static_cast<bool>(_slideLoading); }
    bool finishing() const { return _finishing; }

    static void Bind(engine::ClassBinder<SlideShow>& b);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadNextSlide();
    engine::Routine FinishSlideshow();

    int _index = 0;
    engine::RoutineHandle _slideLoading;
    bool _finishing = false;
};
