/*
 * Builds an SDL left-button event, pressed or released with a click count of one, and pushes it
 * onto SDL's event queue.
 */
#include "support/device.hpp"

#include <SDL.h>

namespace testing_support {

void device_mouse_button(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

}  // namespace testing_support
