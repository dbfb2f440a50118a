/*
 * Each DayFrame call takes at most one action, in a fixed order: run down the wait, give way to
 * the final, close the board, open it, then drag the lens at one item. SceneChanged has to come
 * first in every scene, because it finds the objects and fills the three per-item lists that
 * DayFrame reads by a shared index. A true result means the frame is taken, false leaves it to the
 * caller.
 */
#include "app/autoplay/ChapterFourBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/minigames/evidence/Board.h"
#include "game/minigames/evidence/HiddenItem.h"
#include "game/minigames/evidence/LensDragging.h"
#include "game/presentation/Final.h"

namespace app::autoplay {

namespace {
constexpr int kMaxSweeps = 4;  // drags at one item before it is left alone
}

void ChapterFourBot::SceneChanged() {
    _lens = nullptr;
    const auto lenses = _see.FindAll<LensDragging>(true);
    if (!lenses.empty()) _lens = &lenses.front()->gameObject();
    _items = _see.FindAll<EvidenceMinigame::HiddenItem>(true);
    _itemLife.clear();
    // The tokens keep the same index as _items, so DayFrame can tell that an item is gone without
    // touching its raw pointer.
    for (auto* i : _items) _itemLife.push_back(i->lifeToken());
    _tries.assign(_items.size(), 0);
    const auto boards = _see.FindAll<Investigation::EvidenceBoard::Board>(true);
    _board = boards.empty() ? nullptr : boards.front();
    _boardPanel = _board ? _board->gameObject().FindChild("Panel") : nullptr;
    _boardClose = _boardPanel ? _boardPanel->FindChild("Close") : nullptr;
    _boardButton = nullptr;
    for (engine::Button* b : _see.FindAll<engine::Button>(true))
        if (b->gameObject().name == "BoardButton") _boardButton = &b->gameObject();
    const auto finals = _see.FindAll<Final>(true);
    _final = finals.empty() ? nullptr : finals.front();
    // Cards already open when the scene starts count as seen, so only a later rise in the count
    // sends the bot to the board.
    _cardsSeen = _board ? _board->OpenedCount() : -1;
    _wait = 0;
}

bool ChapterFourBot::Tap(const engine::GameObject* o, int wait) {
    auto p = _see.TapPoint(o);
    if (!p) return false;
    _hand.Click(*p);
    _wait = wait;
    return true;
}

bool ChapterFourBot::DayFrame(const Observer::DayView& v, std::string& activity) {
    if (!v.day) return false;
    if (_wait > 0) {
        --_wait;
        return true;
    }
    if (_final && _final->Launched()) {
        if (!_stats.finalPlayed) _stats.finalPlayed = true;
        activity = "watching the final";
        return true;  // the story holds the shop now
    }
    // A card opened since the board was last seen: look at it, then close the board.
    if (_board && _boardPanel && Observer::Shown(_boardPanel) && _boardClose) {
        activity = "closing the evidence board";
        return Tap(_boardClose, 20);
    }
    if (_board && _boardButton && _board->OpenedCount() > _cardsSeen && Observer::Shown(_boardButton) && v.started && !v.opening()) {
        activity = "looking at the evidence board";
        if (Tap(_boardButton, 60)) {
            // Updated only after a tap that landed; if the button gives no tap point, the card
            // stays unseen and the code goes on to the lens.
            _cardsSeen = _board->OpenedCount();
            ++_stats.boardLooks;
            return true;
        }
    }
    if (!_lens || !Observer::Shown(_lens) || !v.started) return false;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // The expired test must stay first: the short circuit keeps a dead item's pointer from
        // being dereferenced by the tests after it.
        if (_itemLife[i].expired() || _items[i]->IsFound() || !Observer::Shown(&_items[i]->gameObject()) || _tries[i] >= kMaxSweeps) continue;
        auto grip = _see.GripPoint(_lens);
        if (!grip) return false;
        // The lens's glass sits above its pivot; the finger keeps its offset to the pivot.
        const engine::Vec2 lens = Observer::WorldOf(_lens);
        const engine::Vec2 item = Observer::WorldOf(&_items[i]->gameObject());
        auto lensScreen = _see.ScreenOf(lens);
        auto itemScreen = _see.ScreenOf({item.x, item.y - 0.3f});
        if (!lensScreen || !itemScreen) return false;
        // With the grip at (110, 205), the lens pivot at (100, 200) and the target at (400, 300),
        // the finger ends at (410, 305), which brings the pivot onto the target.
        const engine::Vec2 to{itemScreen->x + (grip->x - lensScreen->x), itemScreen->y + (grip->y - lensScreen->y)};
        activity = "searching the shop with the lens";
        _hand.Drag(*grip, to, 14);
        _hand.Pause(10);
        ++_tries[i];
        ++_stats.sweeps;
        return true;
    }
    return false;
}

}  // namespace app::autoplay
