#pragma once

// A component whose look depends on the language or the weight units: LanguageSwitch calls it
// on every live object (shown or not) right after the setting changed.
class ILanguageFollower {
public:
    virtual ~ILanguageFollower() = default;
    virtual void LanguageChanged() = 0;
};
