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

// A floating notification text with a shadow, shown by its animator's "Show" state, in a
// positive, negative or given colour.
class TextNotification : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    engine::Text* _label = nullptr;
    engine::Text* _shadow = nullptr;
    engine::Color _positiveColor{0.2f, 0.7f, 0.3f, 1};
    engine::Color _negativeColor{0.85f, 0.2f, 0.2f, 1};

    void ShowPositive(const std::string& message);
    void ShowNegative(const std::string& message);
    void Show(const std::string& message);
    void ChangeColor(engine::Color color);

    static void Bind(engine::ClassBinder<TextNotification>& b);
};

}  // namespace IngameNotifiactions
