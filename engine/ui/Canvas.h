#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {

// Where a canvas draws against the world. OverWorld: after all sprites. InWorld: among the
// sprites by sortingOrder, as if it were one sprite of that order: over sprites of a lower or
// equal order, under the higher ones; pointer hits follow the same order.
enum class CanvasPlacement { OverWorld, InWorld };

// The root of a screen-space user interface: a 1920x1080 reference canvas scaled to the screen
// (uniformly, matching the height; on screens narrower than the main camera's fitAspect matching
// that aspect's width instead, centred with room above and below). Higher sorting orders draw on top: over-world canvases above
// everything, in-world canvases (see CanvasPlacement) among the sprites.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasPlacement placement = CanvasPlacement::OverWorld;

    // The scale from reference units to screen pixels and the offset of the canvas's origin.
    static float ScaleFor(int screenWidth, int screenHeight);
    static void Bind(ClassBinder<Canvas>& b);
};

// Fades and blocks a subtree of the interface.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void Bind(ClassBinder<CanvasGroup>& b);
};

}  // namespace engine
