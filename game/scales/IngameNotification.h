#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace IngameNotifiactions {

// The floating payment text: `text` on both labels, the first one in `color` (the shadow keeps
// its own), then the animator's "Kachin" state. Any of the parts may be missing.
void ShowPurchaseText(engine::Animator* purchase, engine::Text* label, engine::Text* shadow, engine::Color color,
                      const std::string& text);

// The floating payment text for scenes without a day controller: the same look and calls as
// the day's own.
class IngameNotification : public engine::Component {
public:
    engine::Animator* Purchase = nullptr;  // state "Kachin"
    engine::Text* PurchaseText1 = nullptr;
    engine::Text* PurchaseText2 = nullptr;
    engine::Color GoodKachin{0.2f, 0.7f, 0.3f, 1};
    engine::Color BadKachin{0.85f, 0.2f, 0.2f, 1};

    void PurchaseTextAnimation(const std::string& text, bool good);

    static void Bind(engine::ClassBinder<IngameNotification>& b);
};

}  // namespace IngameNotifiactions
