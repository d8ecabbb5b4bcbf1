#include "platform/render/KeyMap.h"

namespace zeplara {

// `out` is written only when the result is true, so a caller that declares it uninitialised must
// test the result before reading it.
bool gameKeyFor(SDL_Keycode key, Key& out) {
    switch (key) {
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_AC_BACK: out = Key::Escape; return true;  // a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_F11: out = Key::F11; return true;
        default: return false;
    }
}

// GameWindow::handle asks this before it drops key repeats, so a held Backspace keeps editing
// while its game key goes down once.
bool editKeyFor(SDL_Keycode key, EditKey& out) {
    switch (key) {
        case SDLK_BACKSPACE: out = EditKey::Backspace; return true;
        case SDLK_DELETE: out = EditKey::Delete; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = EditKey::Enter; return true;
        case SDLK_LEFT: out = EditKey::Left; return true;
        case SDLK_RIGHT: out = EditKey::Right; return true;
        case SDLK_HOME: out = EditKey::Home; return true;
        case SDLK_END: out = EditKey::End; return true;
        case SDLK_ESCAPE: out = EditKey::Escape; return true;
        default: return false;
    }
}

bool focusMoveFor(SDL_Keycode key, FocusMove& out) {
    switch (key) {
        case SDLK_UP: out = FocusMove::Up; return true;
        case SDLK_DOWN: out = FocusMove::Down; return true;
        case SDLK_LEFT: out = FocusMove::Left; return true;
        case SDLK_RIGHT: out = FocusMove::Right; return true;
        default: return false;
    }
}

bool padButtonFor(SDL_GameControllerButton button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

}  // namespace zeplara
