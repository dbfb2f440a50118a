#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Letters come after F11, A to Z in order, so Key::A + n is the n-th letter (LetterKey).
enum class Key {
    None, Space, Escape, Enter, Backspace, Delete, Left, Right, Up, Down, Tab, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z
};
// The key of a Latin letter in either case ('a' or 'A' gives Key::A); Key::None for anything else.
constexpr Key LetterKey(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    return Key::None;
}

// One raw event from the shell (or a test driver).
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TextInput } type;
    Vec2 position{};          // screen pixels, y down from the top left of the Screen::width() x Screen::height() surface
    Key key = Key::None;
    std::string text;         // UTF-8 for TextInput
};

// Finds the world object under a world point for OnMouseDown/Drag/Up (nullptr: none).
using WorldPicker = std::function<GameObject*(Vec2 worldPoint)>;

// The input state of the current engine. Queued events are processed at the next frame's
// FramePoint::Input, in order; the state read here is the state after that processing.
class Input {
public:
    static void Queue(const InputEvent& e);
    static bool GetKey(Key k);          // held
    static bool GetKeyDown(Key k);      // went down this frame
    static bool GetKeyUp(Key k);        // went up this frame
    static Vec2 mousePosition();        // last pointer position, screen pixels
    static bool GetMouseButton();       // pointer held
    static bool GetMouseButtonDown();
    static bool GetMouseButtonUp();

    // The picker every new engine's input module starts with (the physics layer installs one).
    static void SetDefaultWorldPicker(WorldPicker picker);
    static const WorldPicker& defaultWorldPicker();
};

}  // namespace engine
