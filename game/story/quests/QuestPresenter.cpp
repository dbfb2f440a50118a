/*
 * Puts a number behind the caption of a journal counter, either in both stored language versions
 * or in the text on screen.
 */
#include "game/story/quests/QuestPresenter.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/progress/Format.h"
#include "game/settings/SwitchLanguge.h"

std::string QuestPresenter::GetAmountString(const std::string& source, int value) {
    // Cutting at the first colon lets the result be fed in again: "Leaflets: 12" with 15 keeps
    // "Leaflets" and replaces the 12.
    const std::size_t colon = source.find(':');
    return Format::Pair(colon == std::string::npos ? source : source.substr(0, colon), Format::General(value));
}

void QuestPresenter::Initialize(int value) {
    if (!_switchLanguge) return;
    _switchLanguge->RussianVer = GetAmountString(_switchLanguge->RussianVer, value);
    _switchLanguge->EnglishVer = GetAmountString(_switchLanguge->EnglishVer, value);
    _switchLanguge->Check();
}

// Starts from the text already shown, so the caption stays in its present language.
void QuestPresenter::ChangeAmountLabel(int value) {
    if (_label) _label->text(GetAmountString(_label->text(), value));
}

void QuestPresenter::OnEnable() {
    // Without a Refreshed callback the label keeps its last number.
    if (Refreshed) ChangeAmountLabel(Refreshed());
}

void QuestPresenter::Bind(engine::ClassBinder<QuestPresenter>& b) {
    b.field("_switchLanguge", &QuestPresenter::_switchLanguge);
    b.field("_label", &QuestPresenter::_label);
    b.method("Initialize", &QuestPresenter::Initialize);
    b.method("ChangeAmountLabel", &QuestPresenter::ChangeAmountLabel);
}
ENGINE_REGISTER_COMPONENT(QuestPresenter);
