#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"

namespace engine {
class GameObject;
}
namespace EvidenceMinigame {
class HiddenItem;
}
namespace Investigation::EvidenceBoard {
class Board;
}
class Final;

namespace app::autoplay {

struct ChapterFourStats {
    int sweeps = 0;        // lens drags onto a hidden item
    int boardLooks = 0;    // the board opened to see a new card
    bool finalPlayed = false;
};

// The fourth chapter: sweeps the lens over every hidden item that is out (one drag per item,
// press on the lens, along to the item, release), opens the evidence board when a new card has
// opened and closes it again; during the final it leaves the board alone.
class ChapterFourBot {
public:
    ChapterFourBot(Observer& see, Hand& hand) : _see(see), _hand(hand) {}

    void SceneChanged();
    bool DayFrame(const Observer::DayView& v, std::string& activity);
    const ChapterFourStats& stats() const { return _stats; }

private:
    bool Tap(const engine::GameObject* o, int wait);

    Observer& _see;
    Hand& _hand;
    ChapterFourStats _stats;
    engine::GameObject* _lens = nullptr;
    std::vector<EvidenceMinigame::HiddenItem*> _items;
    std::vector<std::weak_ptr<void>> _itemLife;
    std::vector<int> _tries;
    Investigation::EvidenceBoard::Board* _board = nullptr;
    engine::GameObject* _boardButton = nullptr;
    engine::GameObject* _boardPanel = nullptr;
    engine::GameObject* _boardClose = nullptr;
    Final* _final = nullptr;
    int _cardsSeen = -1;
    int _wait = 0;
};

}  // namespace app::autoplay
