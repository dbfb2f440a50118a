#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {

// The root of a screen-space user interface: a 1920x1080 reference canvas scaled to the screen
// (uniformly, matching the height). Canvases draw over the world, higher sorting orders on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;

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
