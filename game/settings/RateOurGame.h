#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class Image;
}

// The rating window: tapping star id lights the first id stars; sending opens the store page
// for five stars only, and always reports the mark.
class RateOurGame : public engine::Component {
public:
    std::vector<engine::Image*> Stars;
    engine::Color Good{1.0f, 0.8f, 0.2f, 1};
    engine::Color Bad{0.55f, 0.5f, 0.45f, 1};
    std::string URL;

    void ClickOnStar(int id);
    void TryRate();
    int Mark() const { return _mark; }

    void Awake() override;
    static void Bind(engine::ClassBinder<RateOurGame>& b);

private:
    int _mark = 0;
};
