// A window destroyed by another program (XDestroyWindow): noticed, and not the end of the process.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Keeps Xlib from ending the process over the errors a destroyed window brings; make it before
// SDL's video starts, so SDL's own handler passes errors on to this one and puts it back before
// closing its connections, and destroy it after SDL's video has shut down.
class LostWindowErrors {
 public:
  // Installs the error handler.
  LostWindowErrors();
  // Puts back the handler that was there before.
  ~LostWindowErrors();
  LostWindowErrors(const LostWindowErrors&) = delete;
  LostWindowErrors& operator=(const LostWindowErrors&) = delete;
};

// Watches the host's window for its destruction while SDL runs; make it before the window, so
// that the window is watched from its first moment, and destroy it before SDL shuts down.
class LostWindowWatch {
 public:
  // Starts watching for the window (only an X11 window can be lost this way).
  LostWindowWatch();
  // Stops watching.
  ~LostWindowWatch();
  LostWindowWatch(const LostWindowWatch&) = delete;
  LostWindowWatch& operator=(const LostWindowWatch&) = delete;

  // Makes sure `window` is the one watched, should its first event not have named it.
  void watch(SDL_Window* window);

  // Whether another program destroyed the window; its DestroyNotify also wakes the event wait.
  bool lost() const;

 private:
  bool watching_ = false;
};

}  // namespace host::sdl
