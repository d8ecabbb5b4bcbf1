#pragma once

#include <SDL2/SDL_keycode.h>

#include "platform/core/Input.h"
#include "platform/ui/UiEventSystem.h"

namespace zeplara {

// The game key an SDL key stands for (arrows, space, escape, enter, backspace, tab, F11); false
// for keys the game does not name.
bool gameKeyFor(SDL_Keycode key, Key& out);
// The text-editing key an SDL key stands for; false for others.
bool editKeyFor(SDL_Keycode key, EditKey& out);

}  // namespace zeplara
