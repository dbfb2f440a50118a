/*
 * Hands out one gift picked by its index: money and congratulation go through the day loop, the
 * item into the store. The parts are independent, so one gift may carry several of them.
 */
#include "game/story/visitors/GiftsContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"

void GiftsContainer::Congratulate(int id) {
    engine::LogInfo("Congratulate");
    if (id < 0 || id >= static_cast<int>(_gifts.size())) {
        engine::LogError("GiftsContainer: no gift " + std::to_string(id));
        return;
    }
    const Gift& gift = _gifts[id];
    // Without a day loop the money and the text are dropped, but the item is still stored.
    if (gift.AmountOfMoney != 0 && _dayLogic) _dayLogic->AddPPMoney(static_cast<float>(gift.AmountOfMoney));
    if (!gift.UnlockItemPPID.empty()) SaveStore::SetInt(gift.UnlockItemPPID, 1);
    if (gift.VisualCongrat && _dayLogic)
        _dayLogic->PurchaseTextAnimation(LocalisedText::Pick(gift.CongratulationsRU, gift.CongratulationsEN), true);
}

void GiftsContainer::Bind(engine::ClassBinder<GiftsContainer>& b) {
    b.field("_dayLogic", &GiftsContainer::_dayLogic);
    b.field("_gifts", &GiftsContainer::_gifts);
    b.method("Congratulate", &GiftsContainer::Congratulate);
}
ENGINE_REGISTER_COMPONENT(GiftsContainer);
