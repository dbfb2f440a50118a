#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "game/settings/LanguageFollower.h"

namespace engine {
class Text;
}

// A fixed label in both languages: shows RussianVer in Russian, else EnglishVer, on the Text of
// its own object; follows a language switch at once.
class SwitchLanguge : public engine::Component, public ILanguageFollower {
public:
    std::string EnglishVer;
    std::string RussianVer;

    // Shows the version of the current language again.
    void Check();
    // Puts s into the label (nothing without one).
    void SetText(const std::string& s);

    void LanguageChanged() override { Check(); }
    void Awake() override;
    static void Bind(engine::ClassBinder<SwitchLanguge>& b);

private:
    engine::Text* _text = nullptr;
};
