#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// A label of the menu and the waiting scenes in both languages: when created, sets the Text on
// its object to `ru` or `en` by the stored "Language" (1 Russian, else English).
class MenuLabel : public engine::Component {
public:
    std::string ru;
    std::string en;

    // The text for the stored language.
    const std::string& Current() const;

    static void Bind(engine::ClassBinder<MenuLabel>& b);

protected:
    void Awake() override;
};
