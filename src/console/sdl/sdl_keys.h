// Translates SDL's key events into the SDL-free key description of console/key_coding.h.
#pragma once

#include <SDL.h>

#include "console/key_coding.h"

namespace console::sdl {

// The physical key, the modifier state and no typed text (the text comes separately).
KeyPress DescribeKey(const SDL_Keysym& keysym);

}  // namespace console::sdl
