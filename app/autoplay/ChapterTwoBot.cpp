/*
 * Serves the customer now at the counter with at most one action a call, trying the gift, then the
 * leaflet, then the bouquet. SceneChanged finds the props; the taps and drags themselves are done
 * by functions the caller passes in, and the counters rise only when those report success.
 */
#include "app/autoplay/ChapterTwoBot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/story/sidequests/CountingQuests.h"
#include "game/story/sidequests/SmallQuests.h"

namespace app::autoplay {

void ChapterTwoBot::SceneChanged() {
    _gifts = _see.Find<GiftsQuest>();
    _leaflets = _see.Find<Leaflets>();
    const auto all = _see.FindAll<Buket>(true);
    _bouquet = all.empty() ? nullptr : &all.front()->gameObject();
    _bouquetTriedFor = nullptr;
}

bool ChapterTwoBot::DayFrame(const Observer::DayView& v, const TapFn& tap, const DragFn& drag, std::string& activity) {
    DayLogic* day = v.day;
    if (!day || !v.started || !day->HasClient || v.banditAtCounter) return false;
    Customer* c = day->CurrentCustomer();
    if (!c || !c->gameObject().activeInHierarchy()) return false;

    if (_gifts) {
        // Any gender other than Female gets the green button.
        engine::Button* button = c->Genders == Customer::Gender::Female ? _gifts->RedGiftButton : _gifts->GreenGiftButton;
        if (button && Observer::Shown(&button->gameObject()) && button->interactable()) {
            activity = "giving the candidate's gift";
            if (tap(&button->gameObject())) ++_stats.gifts;
            return true;
        }
    }
    if (_leaflets && _leaflets->isWork && _leaflets->LeafletsButton && Observer::Shown(&_leaflets->LeafletsButton->gameObject())) {
        activity = "handing out a leaflet";
        if (tap(&_leaflets->LeafletsButton->gameObject())) ++_stats.leaflets;
        return true;
    }
    // Comparing with the last customer tried limits the bouquet to one accepted drag for each Baby
    // in turn.
    if (_bouquet && c->PPID == "Baby" && Observer::Shown(_bouquet) && _bouquetTriedFor != &c->gameObject() && v.scales && v.scales->LeftPot) {
        const engine::Vec2 pan = Observer::WorldOf(&v.scales->LeftPot->gameObject());
        // The drop point is one world unit above the pan's position, so a pan at (2, 3) gives (2,
        // 4). A refused drag leaves the mark unset and is tried again on a later call.
        if (drag(_bouquet, {pan.x, pan.y + 1.0f})) {
            activity = "giving Lyuba's bouquet to Baby";
            _bouquetTriedFor = &c->gameObject();
            ++_stats.bouquets;
            return true;
        }
    }
    return false;
}

}  // namespace app::autoplay
