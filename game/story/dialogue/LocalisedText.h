#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"

// A line in Russian and English, picked by the store int "Language" (1 Russian, anything else
// English) at the moment it is read. Every reader of the language goes through here.
struct LocalisedText {
    std::string Ru;
    std::string En;

    std::string Get() const { return Pick(Ru, En); }

    // The language index: the store int "Language".
    static int Language();
    static bool IsRussian() { return Language() == 1; }
    static const std::string& Pick(const std::string& ru, const std::string& en);
    // Parallel phrase arrays: the whole array of the current language.
    static const std::vector<std::string>& Pick(const std::vector<std::string>& ru, const std::vector<std::string>& en);

    // Every pair picked (or remembered) is kept, so that a label already showing one version
    // can be turned into the other when the language changes.
    static void Remember(const std::string& ru, const std::string& en);
    static void Remember(const std::vector<std::string>& ru, const std::vector<std::string>& en);
    // The known counterpart of `text` in the current language; `text` itself when none is known.
    static std::string Follow(const std::string& text);
    // Writes "Language" (1 Russian, 0 English) and turns every label that is assigned from now on
    // into the new language. Scenes are walked by LanguageSwitch (game/settings).
    static void Switch(int language);

    static void Bind(engine::ClassBinder<LocalisedText>& b);
};
