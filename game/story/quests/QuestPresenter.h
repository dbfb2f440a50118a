#pragma once
#include <functional>
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class SwitchLanguge;

// A counter label of the journal: a text, a colon and a number ("Leaflets: 12").
class QuestPresenter : public engine::Component {
public:
    SwitchLanguge* _switchLanguge = nullptr;
    engine::Text* _label = nullptr;
    // The number to show whenever the label is shown.
    std::function<int()> Refreshed;

    // The text of source before its first colon (all of it without one), a colon and value.
    static std::string GetAmountString(const std::string& source, int value);
    // Both language versions get the number.
    void Initialize(int value);
    // The shown text gets the number.
    void ChangeAmountLabel(int value);

    void OnEnable() override;
    static void Bind(engine::ClassBinder<QuestPresenter>& b);
};
