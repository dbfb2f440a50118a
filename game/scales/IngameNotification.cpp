#include "game/scales/IngameNotification.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace IngameNotifiactions {

void IngameNotification::PurchaseTextAnimation(const std::string& text, bool good) {
    if (PurchaseText1) {
        PurchaseText1->color = good ? GoodKachin : BadKachin;
        PurchaseText1->text(text);
    }
    if (PurchaseText2) PurchaseText2->text(text);
    if (Purchase) Purchase->Play("Kachin");
}

void IngameNotification::Bind(engine::ClassBinder<IngameNotification>& b) {
    b.field("Purchase", &IngameNotification::Purchase);
    b.field("PurchaseText1", &IngameNotification::PurchaseText1);
    b.field("PurchaseText2", &IngameNotification::PurchaseText2);
    b.field("GoodKachin", &IngameNotification::GoodKachin);
    b.field("BadKachin", &IngameNotification::BadKachin);
}

}  // namespace IngameNotifiactions
ENGINE_REGISTER_COMPONENT(IngameNotifiactions::IngameNotification);
