#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"

namespace engine {
class ScrollRect;
}

// One palette swatch: choosing it sets the pen colour and tells the machine.
class SelectDrawingColor : public engine::Component {
public:
    engine::Color Color{1, 1, 1, 1};
    static engine::Event<> OnColorSelect;

    void SelecColor();
    // Drops every listener of OnColorSelect.
    static void Unsubscribe();
    static void Bind(engine::ClassBinder<SelectDrawingColor>& b);
};

// Sets the pen the machine scene starts with.
class DrawColor : public engine::Component {
public:
    engine::Color BrushColor{1, 1, 1, 1};
    int PenWidth = 10;

    void Awake() override;
    static void Bind(engine::ClassBinder<DrawColor>& b);
};

// Pushes the palette's scroll view up or down; its inertia does the rest.
class PalletArrows : public engine::Component {
public:
    engine::ScrollRect* Pallet = nullptr;
    float Strength = 1500;

    void Up();
    void Down();
    static void Bind(engine::ClassBinder<PalletArrows>& b);
};
