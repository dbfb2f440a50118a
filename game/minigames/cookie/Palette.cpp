/*
 * Feeds the pen state that Drawable holds in static members. A chosen swatch and the Awake of
 * DrawColor both write the pen colour, so the later of the two wins, while the width comes from
 * DrawColor alone. The arrows leave the pen untouched and only hand the scroll view a vertical
 * velocity.
 */
#include "game/minigames/cookie/Palette.h"

#include "engine/core/Registry.h"
#include "engine/ui/ScrollRect.h"
#include "game/minigames/cookie/Drawable.h"

engine::Event<> SelectDrawingColor::OnColorSelect;

void SelectDrawingColor::SelecColor() {
    // Stored before the event fires, so listeners already see the new pen.
    Drawable::Pen_Colour = Color;
    OnColorSelect.Invoke();
}

// The event is static, so listeners outlive their scene unless they are removed.
void SelectDrawingColor::Unsubscribe() { OnColorSelect.Clear(); }

void SelectDrawingColor::Bind(engine::ClassBinder<SelectDrawingColor>& b) {
    b.field("Color", &SelectDrawingColor::Color).method("SelecColor", &SelectDrawingColor::SelecColor);
}
ENGINE_REGISTER_COMPONENT(SelectDrawingColor);

void DrawColor::Awake() {
    Drawable::Pen_Colour = BrushColor;
    Drawable::Pen_Width = PenWidth;
}

void DrawColor::Bind(engine::ClassBinder<DrawColor>& b) {
    b.field("BrushColor", &DrawColor::BrushColor).field("PenWidth", &DrawColor::PenWidth);
}
ENGINE_REGISTER_COMPONENT(DrawColor);

void PalletArrows::Up() {
    if (Pallet) Pallet->velocity({0, -Strength});
}
void PalletArrows::Down() {
    if (Pallet) Pallet->velocity({0, Strength});
}

void PalletArrows::Bind(engine::ClassBinder<PalletArrows>& b) {
    b.field("Pallet", &PalletArrows::Pallet)
        .field("Strength", &PalletArrows::Strength)
        .method("Up", &PalletArrows::Up)
        .method("Down", &PalletArrows::Down);
}
ENGINE_REGISTER_COMPONENT(PalletArrows);
