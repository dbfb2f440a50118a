/*
 * Builds the sentence in which a customer asks for goods, from parallel lists of goods, names and
 * request lines. Awake publishes the component through a static pointer and OnDestroy withdraws
 * it, so Instance can return null.
 */
#include "game/day/OrderWords.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/story/dialogue/LocalisedText.h"

namespace {
OrderWords* g_instance = nullptr;
}

OrderWords* OrderWords::Instance() { return g_instance; }

void OrderWords::Awake() {
    g_instance = this;
    // A mismatch is only logged; Line does its own bounds checks.
    if (NamesRU.size() != Goods.size() || NamesEN.size() != Goods.size() || LinesRU.size() != LinesEN.size())
        engine::LogError("OrderWords: the goods, their names and the request lines must pair up");
}

void OrderWords::OnDestroy() {
    // A newer component may have replaced this one, and its pointer must stay.
    if (g_instance == this) g_instance = nullptr;
}

std::string OrderWords::Line(const std::string& goods, int turn) const {
    const auto it = std::find(Goods.begin(), Goods.end(), goods);
    const auto& names = LocalisedText::Pick(NamesRU, NamesEN);
    const auto& lines = LocalisedText::Pick(LinesRU, LinesEN);
    const std::size_t i = static_cast<std::size_t>(it - Goods.begin());
    if (it == Goods.end() || i >= names.size() || lines.empty()) return "";
    // A negative turn counts as 0; with 3 lines, turn 4 picks index 1. Only the first "{0}" is
    // replaced.
    std::string line = lines[static_cast<std::size_t>(std::max(turn, 0)) % lines.size()];
    if (const std::size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, names[i]);
    return line;
}

void OrderWords::Bind(engine::ClassBinder<OrderWords>& b) {
    b.field("Goods", &OrderWords::Goods);
    b.field("NamesRU", &OrderWords::NamesRU);
    b.field("NamesEN", &OrderWords::NamesEN);
    b.field("LinesRU", &OrderWords::LinesRU);
    b.field("LinesEN", &OrderWords::LinesEN);
}
ENGINE_REGISTER_COMPONENT(OrderWords);
