#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include "platform/core/Input.h"
#include "platform/ui/PadControls.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {

// The game key an SDL key stands for (arrows, space, escape, enter, backspace, tab, F11); false
// for keys the game does not name.
bool gameKeyFor(SDL_Keycode key, Key& out);
// The text-editing key an SDL key stands for; false for others.
bool editKeyFor(SDL_Keycode key, EditKey& out);
// The focus move an arrow key stands for; false for other keys.
bool focusMoveFor(SDL_Keycode key, FocusMove& out);
// The pad button an SDL game-controller button stands for; false for those the game leaves alone.
bool padButtonFor(SDL_GameControllerButton button, PadButton& out);

}  // namespace zeplara
