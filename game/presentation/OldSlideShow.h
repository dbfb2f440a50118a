#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}  // namespace engine

// The older slide show: images that fade in one per tap. The third image is a letter in the
// player's language. Once the last image has faded in, the scene _nextSceneName opens.
class OldSlideShow : public engine::Component {
public:
    std::vector<engine::Image*> Slides;
    engine::Sprite* RuLetter = nullptr;
    engine::Sprite* EngLetter = nullptr;
    float FadeDuration = 0.5f;
    int id = 0;
    std::string _nextSceneName;

    static constexpr int LetterSlide = 2;

    // Bound to the scene's tap button: fades in the next image; after the last one, nothing.
    void NextSlide();

    static void Bind(engine::ClassBinder<OldSlideShow>& b);

protected:
    void Start() override;

private:
    engine::Routine OpenNextScene();
};
