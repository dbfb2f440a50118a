/*
 * Translates SDL events, one per call, into engine::InputEvent records and passes them to
 * engine::Input::Queue. Forward chooses the event type, converts the position to drawing pixels
 * and goes through the local Queue helper; keys pass MapKey first. The one thing remembered
 * between calls is _finger, so the down, motion and up of a touch must reach the same SdlInput
 * object.
 */
#include "app/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace app {

namespace {

using engine::InputEvent;
using engine::Key;

Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F11: return Key::F11;
        default:
            // SDL's letter keycodes are the lowercase ASCII letters, whatever the layout's shift.
            return k >= SDLK_a && k <= SDLK_z ? engine::LetterKey(static_cast<char>(k)) : Key::None;
    }
}

void Queue(InputEvent::Type type, engine::Vec2 pos, Key key = Key::None, const char* text = nullptr) {
    InputEvent ev;
    ev.type = type;
    ev.position = pos;
    ev.key = key;
    if (text) ev.text = text;
    engine::Input::Queue(ev);
}

}  // namespace

bool SdlInput::Forward(const SDL_Event& e, float sx, float sy, int drawWidth, int drawHeight) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also sends mouse events made from touches, marked SDL_TOUCH_MOUSEID. They are
            // dropped because the finger cases below already handle the touch; otherwise one tap
            // would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            Queue(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, {e.button.x * sx, e.button.y * sy});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Queue(T::PointerMove, {e.motion.x * sx, e.motion.y * sy});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so x = 0.5 on a drawing 1280
            // wide becomes 640.
            engine::Vec2 p{e.tfinger.x * drawWidth, e.tfinger.y * drawHeight};
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A further finger is ignored while one is followed; its motion and release then
                // fail the id test below.
                if (_finger != -1) return false;
                _finger = id;
                Queue(T::PointerDown, p);
                return true;
            }
            if (id != _finger) return false;
            if (e.type == SDL_FINGERUP) {
                _finger = -1;
                Queue(T::PointerUp, p);
                return true;
            }
            Queue(T::PointerMove, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = MapKey(e.key.keysym.sym);
            if (k == Key::None) return false;
            // Repeats of a held key arrive as SDL_KEYDOWN too and queue further KeyDown events.
            Queue(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, {}, k);
            return true;
        }
        case SDL_TEXTINPUT:
            Queue(T::TextInput, {}, Key::None, e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace app
