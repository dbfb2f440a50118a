/*
 * Walks through _slides with _index, which names the next slide to show, not the one on screen.
 * Start() shows the first slide; after that OnContinue() decides what a press does. While slides
 * remain it starts LoadNextSlide(), whose handle in _slideLoading blocks further presses during
 * the delay. Once _index has reached the end it starts FinishSlideshow(), guarded by _finishing.
 */
#include "game/presentation/SlideShow.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/presentation/Slide.h"

void SlideShow::Awake() {
    if (!_continueButton) return;
    std::weak_ptr<void> life = lifeToken();
    _continueButton->onClick.AddListener([this, life] {
        if (!life.expired()) OnContinue();
    });
}

// Calls Next() directly, so no delay is running after the first slide and a press can show the
// second one at once.
void SlideShow::Start() { Next(); }

void SlideShow::Next() {
    // A null entry shows nothing but still takes up a step, because _index advances either way.
    if (_index < static_cast<int>(_slides.size()) && _slides[_index]) _slides[_index]->Show();
    ++_index;
}

void SlideShow::OnContinue() {
    // With 3 slides, Start() leaves _index at 1 and two presses raise it to 3, so the third press
    // ends the show. This test comes before the one on _slideLoading, so the delay after the last
    // slide does not hold that press back.
    if (_index >= static_cast<int>(_slides.size())) {
        // The blackout runs once; a second press would raise _ended twice.
        if (_finishing) return;
        // Nothing sets this back to false, so a slide show object ends at most once.
        _finishing = true;
        StartRoutine(FinishSlideshow());
        return;
    }
    if (_slideLoading) return;
    _slideLoading = StartRoutine(LoadNextSlide());
}

engine::Routine SlideShow::LoadNextSlide() {
    Next();
    co_await engine::WaitSeconds{_delayBetweenSlides};
    // Emptying the handle is what lets OnContinue() accept the next press.
    _slideLoading = {};
}

engine::Routine SlideShow::FinishSlideshow() {
    // Without a blackout slide the wait and _ended still follow.
    if (_blackout) _blackout->Show();
    if (_continueButton) _continueButton->interactable(false);
    co_await engine::WaitSeconds{_blackoutDuration};
    _ended.Invoke();
}

void SlideShow::Bind(engine::ClassBinder<SlideShow>& b) {
    b.field("_continueButton", &SlideShow::_continueButton)
        .field("_slides", &SlideShow::_slides)
        .field("_blackout", &SlideShow::_blackout)
        .field("_blackoutDuration", &SlideShow::_blackoutDuration)
        .field("_delayBetweenSlides", &SlideShow::_delayBetweenSlides)
        .field("_ended", &SlideShow::_ended)
        .method("Next", &SlideShow::Next)
        .method("OnContinue", &SlideShow::OnContinue)
        .checkOnLoad([](const SlideShow& s, engine::ValidationReport& r) {
            if (s._blackoutDuration < 0) r.Add("_blackoutDuration", "must not be negative");
            if (s._delayBetweenSlides < 0) r.Add("_delayBetweenSlides", "must not be negative");
            if (!s._continueButton) return;
            // The slide show listens to its button itself; a second call per click would skip a slide.
            for (const auto& call : s._continueButton->onClick.boundCalls()) {
                const std::string& d = call.description;
                // ".OnContinue" is 11 characters long. The size test must come first: for a
                // shorter description the unsigned subtraction would wrap and compare() would
                // throw.
                if (d.size() >= 11 && d.compare(d.size() - 11, 11, ".OnContinue") == 0)
                    r.Add("_continueButton", "its onClick calls OnContinue too; the slide show already listens to it");
            }
        })
        .validate([](const SlideShow& s, engine::ValidationReport& r) {
            if (s._slides.empty()) r.Add("_slides", "no slides");
            for (std::size_t i = 0; i < s._slides.size(); ++i)
                if (!s._slides[i]) r.Add("_slides", "slide " + std::to_string(i) + " is missing");
            if (!s._blackout) r.Add("_blackout", "no blackout slide");
            if (!s._continueButton) r.Add("_continueButton", "no continue button");
            if (s._ended.GetPersistentEventCount() == 0) r.Add("_ended", "nothing follows the slide show");
        });
}
ENGINE_REGISTER_COMPONENT(SlideShow);
