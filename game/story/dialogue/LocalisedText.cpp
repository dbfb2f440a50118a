/*
 * Picks between Russian and English by the stored "Language" and remembers the pairs it is given.
 * The first usable pair installs a filter on engine::Text that passes assigned strings through
 * Follow, so a line written in one language comes out in the current one. The pairs and the filter
 * are shared by the whole program.
 */
#include "game/story/dialogue/LocalisedText.h"

#include <unordered_map>

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"

namespace {

struct Memory {
    std::unordered_map<std::string, std::string> ruToEn, enToRu;
};

// Built on first use, so it is ready whatever the order of static initialisation.
Memory& Known() {
    static Memory m;
    return m;
}

// Installed once, with the first remembered pair: labels get the current language's version.
void InstallFilter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Text::SetAssignFilter([](const std::string& s) { return LocalisedText::Follow(s); });
}

}  // namespace

int LocalisedText::Language() { return SaveStore::GetInt("Language"); }

// Returns a reference to one of the arguments, so both must outlive the result; a temporary passed
// here would leave it dangling.
const std::string& LocalisedText::Pick(const std::string& ru, const std::string& en) {
    Remember(ru, en);
    return IsRussian() ? ru : en;
}

// Arrays of different length are still picked from, but none of their lines are remembered.
const std::vector<std::string>& LocalisedText::Pick(const std::vector<std::string>& ru, const std::vector<std::string>& en) {
    Remember(ru, en);
    return IsRussian() ? ru : en;
}

void LocalisedText::Remember(const std::string& ru, const std::string& en) {
    // An empty text must not become a key, or every blank label would turn into some phrase.
    if (ru.empty() || en.empty() || ru == en) return;
    InstallFilter();
    Memory& m = Known();
    // emplace keeps the first entry: if two Russian lines share one English text, that text leads
    // back to the first of them.
    m.ruToEn.emplace(ru, en);
    m.enToRu.emplace(en, ru);
}

void LocalisedText::Remember(const std::vector<std::string>& ru, const std::vector<std::string>& en) {
    // Only parallel arrays pair up line by line.
    if (ru.size() != en.size()) return;
    for (std::size_t i = 0; i < ru.size(); ++i) Remember(ru[i], en[i]);
}

std::string LocalisedText::Follow(const std::string& text) {
    const Memory& m = Known();
    // With Russian current, the text is looked up as an English key; a line already in Russian is
    // normally not found there and passes unchanged.
    const auto& other = IsRussian() ? m.enToRu : m.ruToEn;
    auto it = other.find(text);
    return it == other.end() ? text : it->second;
}

void LocalisedText::Switch(int language) { SaveStore::SetInt("Language", language == 1 ? 1 : 0); }

void LocalisedText::Bind(engine::ClassBinder<LocalisedText>& b) {
    b.field("Ru", &LocalisedText::Ru);
    b.field("En", &LocalisedText::En);
}
ENGINE_REGISTER_TYPE(LocalisedText);
