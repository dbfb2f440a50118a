#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

// A fixed label in both languages: shows RussianVer when the store int "Language" is not 0,
// else EnglishVer, on the Text of its own object.
class SwitchLanguge : public engine::Component {
public:
    std::string EnglishVer;
    std::string RussianVer;

    // Shows the version of the current language again.
    void Check();
    // Puts s into the label (nothing without one).
    void SetText(const std::string& s);

    void Awake() override;
    static void Bind(engine::ClassBinder<SwitchLanguge>& b);

private:
    engine::Text* _text = nullptr;
};
