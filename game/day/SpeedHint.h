#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class DayLogic;

// Tells a new shopkeeper once, when the first customer after the lesson walks in, that holding
// Space speeds the day up and that customers lose patience as fast. The store int "SpeedHintShown"
// keeps it from showing again.
class SpeedHint : public engine::Component {
public:
    DayLogic* Day = nullptr;
    engine::GameObject* Panel = nullptr;
    engine::Text* Label = nullptr;
    engine::CanvasGroup* Group = nullptr;
    std::string TextRU;
    std::string TextEN;
    float ShowSeconds = 7;

    static constexpr const char* kShownKey = "SpeedHintShown";

    void Start() override;
    void Update() override;
    bool showing() const { return _showing; }

    static void Bind(engine::ClassBinder<SpeedHint>& b);

private:
    bool _showing = false;
    bool _done = false;
    float _left = 0;
};
