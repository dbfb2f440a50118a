#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"

// A line in Russian and English, picked by the store int "Language" (1 Russian, anything else
// English) at the moment it is read.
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

    static void Bind(engine::ClassBinder<LocalisedText>& b);
};
