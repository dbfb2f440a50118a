#include "game/story/dialogue/LocalisedText.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

int LocalisedText::Language() { return SaveStore::GetInt("Language"); }

const std::string& LocalisedText::Pick(const std::string& ru, const std::string& en) { return IsRussian() ? ru : en; }

const std::vector<std::string>& LocalisedText::Pick(const std::vector<std::string>& ru, const std::vector<std::string>& en) {
    return IsRussian() ? ru : en;
}

void LocalisedText::Bind(engine::ClassBinder<LocalisedText>& b) {
    b.field("Ru", &LocalisedText::Ru);
    b.field("En", &LocalisedText::En);
}
ENGINE_REGISTER_TYPE(LocalisedText);
