/*
 * Fades in a list of images one at a time, then opens the next scene. Start sets the letter
 * picture and makes the first call to NextSlide itself, so the first image needs no tap. id is the
 * index of the image to show next, and the call that reaches the last one also starts the wait for
 * the scene change.
 */
#include "game/presentation/OldSlideShow.h"
#include "game/story/dialogue/LocalisedText.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"

void OldSlideShow::Start() {
    // Done before the first slide shows, so the letter has its picture by the time it fades in. A
    // shorter list is left alone.
    if (static_cast<int>(Slides.size()) > LetterSlide && Slides[LetterSlide])
        Slides[LetterSlide]->sprite = LocalisedText::IsRussian() ? RuLetter : EngLetter;
    NextSlide();
}

void OldSlideShow::NextSlide() {
    const int count = static_cast<int>(Slides.size());
    // With three slides, ids 0, 1 and 2 each fade one in, and 2 + 1 == 3 starts the scene change.
    // Later taps fail this test, so the change is started once.
    if (id >= 0 && id < count) {
        // A missing image still uses up its turn, so a gap at the end does not keep the next scene
        // from opening.
        if (Slides[id]) engine::Tweens::Fade(Slides[id], 1, FadeDuration);
        if (id + 1 == count) StartRoutine(OpenNextScene());
    }
    ++id;
}

engine::Routine OldSlideShow::OpenNextScene() {
    // Waits as long as the fade that was started in the same call.
    co_await engine::WaitSeconds{FadeDuration};
    engine::SceneManager::LoadScene(_nextSceneName);
}

void OldSlideShow::Bind(engine::ClassBinder<OldSlideShow>& b) {
    b.field("Slides", &OldSlideShow::Slides)
        .field("RuLetter", &OldSlideShow::RuLetter)
        .field("EngLetter", &OldSlideShow::EngLetter)
        .field("FadeDuration", &OldSlideShow::FadeDuration)
        .field("id", &OldSlideShow::id)
        .field("_nextSceneName", &OldSlideShow::_nextSceneName)
        .method("NextSlide", &OldSlideShow::NextSlide)
        .checkOnLoad([](const OldSlideShow& s, engine::ValidationReport& r) {
            if (s.FadeDuration < 0) r.Add("FadeDuration", "must not be negative");
        })
        .validate([](const OldSlideShow& s, engine::ValidationReport& r) {
            // LetterSlide is 2, so a list of two images is reported and one of three passes.
            if (static_cast<int>(s.Slides.size()) <= LetterSlide)
                r.Add("Slides", "needs at least three images: the third shows the letter");
            for (std::size_t i = 0; i < s.Slides.size(); ++i)
                if (!s.Slides[i]) r.Add("Slides", "image " + std::to_string(i) + " is missing");
            if (!s.RuLetter) r.Add("RuLetter", "the Russian letter is missing");
            if (!s.EngLetter) r.Add("EngLetter", "the English letter is missing");
            // The build order can be checked only while an engine exists; without one, just an
            // empty name is reported.
            engine::Engine* e = engine::Engine::Current();
            if (s._nextSceneName.empty())
                r.Add("_nextSceneName", "no scene named");
            else if (e && !e->build().HasScene(s._nextSceneName))
                r.Add("_nextSceneName", "scene '" + s._nextSceneName + "' is not in the build order");
        });
}
ENGINE_REGISTER_COMPONENT(OldSlideShow);
