/*
 * Writes a payment message on two labels and starts its animation. The free function keeps no
 * state and works on whatever parts it is handed; the component only picks the colour for a good
 * or bad payment and passes its own parts on.
 */
#include "game/scales/IngameNotification.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace IngameNotifiactions {

void ShowPurchaseText(engine::Animator* purchase, engine::Text* label, engine::Text* shadow, engine::Color color,
                      const std::string& text) {
    if (label) {
        label->color = color;
        label->text(text);
    }
    if (shadow) shadow->text(text);
    // Started last, so the labels already carry the new text and colour when the animation begins.
    if (purchase) purchase->Play("Kachin");
}

void IngameNotification::PurchaseTextAnimation(const std::string& text, bool good) {
    ShowPurchaseText(Purchase, PurchaseText1, PurchaseText2, good ? GoodKachin : BadKachin, text);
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
