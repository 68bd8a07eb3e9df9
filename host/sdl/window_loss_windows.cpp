// Windows has no other program's XDestroyWindow to watch for: a window here is only closed.
#include "host/sdl/window_loss.h"

namespace host::sdl {

LostWindowErrors::LostWindowErrors() = default;

LostWindowErrors::~LostWindowErrors() = default;

LostWindowWatch::LostWindowWatch() = default;

void LostWindowWatch::watch(SDL_Window*) {}

LostWindowWatch::~LostWindowWatch() = default;

bool LostWindowWatch::lost() const {
  return false;
}

}  // namespace host::sdl
