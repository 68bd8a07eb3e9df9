// Notices the host's X11 window destroyed by another program, and keeps the X errors that follow
// from printing and ending the process as Xlib's default handler would.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

#include "host/sdl/window_loss.h"

namespace host::sdl {
namespace {

// Xlib's error handler and SDL's event filter are plain functions: their state is the process's.
std::atomic<Uint32> watchedSdlWindow{0};      // the host's window as SDL knows it, 0 before it
std::atomic<unsigned long> watchedWindow{0};  // its X window as last seen, 0 before it
std::atomic<bool> windowLost{false};
XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
  // SDL asks nothing of a live window that the server refuses, so an error about the window
  // (BadWindow, BadDrawable, GLXBadDrawable, ...) means it is gone; it may come before the
  // window's DestroyNotify is read.
  const unsigned long window = watchedWindow.load();
  if (window != 0 && error->resourceid == window) windowLost.store(true);
  // Once the window is gone, every request SDL still makes for it fails; none of that is news.
  if (windowLost.load()) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

// What SDL tells of the watched window's X11 side; false while there is none.
bool watchedWindowInfo(SDL_SysWMinfo& info) {
  SDL_Window* window = SDL_GetWindowFromID(watchedSdlWindow.load());
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The X window of the watched window now, noted for the error handler; 0 while there is none.
unsigned long currentXWindow() {
  SDL_SysWMinfo info;
  if (!watchedWindowInfo(info)) return 0;
  watchedWindow.store(info.info.x11.window);
  return info.info.x11.window;
}

// Learns the window from its first event, before SDL_CreateWindow has returned, and follows its
// X window, which SDL replaces when the renderer wants another visual; drops every X event but
// that X window's DestroyNotify, which marks the loss and is queued so that it ends the host's
// event wait (SDL's own replacing destroys the old one, which is not the current one by then).
int watchTheWindow(void* unused, SDL_Event* event) {
  (void)unused;
  if (event->type == SDL_WINDOWEVENT) {
    Uint32 none = 0;
    watchedSdlWindow.compare_exchange_strong(none, event->window.windowID);
    currentXWindow();
  }
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& xEvent = message->msg.x11.event;
  if (xEvent.type != DestroyNotify || xEvent.xdestroywindow.window != currentXWindow()) return 0;
  windowLost.store(true);
  return 1;
}

// SDL hides a window it destroys unless it saw it unmapped, and for a window that is gone it
// reads the attributes of a window that no longer exists, may take it for mapped, and then
// waits for ever for its UnmapNotify. A window destroyed inside another is never unmapped
// itself, so SDL is handed that UnmapNotify here, which it takes as the window hidden.
void tellSdlTheWindowIsUnmapped() {
  SDL_SysWMinfo info;
  if (!watchedWindowInfo(info)) return;
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  unmap.xunmap.send_event = True;
  unmap.xunmap.display = info.info.x11.display;
  unmap.xunmap.event = info.info.x11.window;
  unmap.xunmap.window = info.info.x11.window;
  XPutBackEvent(info.info.x11.display, &unmap);
  SDL_PumpEvents();
}

}  // namespace

LostWindowErrors::LostWindowErrors() {
  watchedSdlWindow.store(0);
  watchedWindow.store(0);
  windowLost.store(false);
  previousHandler = XSetErrorHandler(onXError);
}

LostWindowErrors::~LostWindowErrors() {
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  watchedSdlWindow.store(0);
  watchedWindow.store(0);
}

LostWindowWatch::LostWindowWatch() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  SDL_SetEventFilter(watchTheWindow, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  watching_ = true;
}

void LostWindowWatch::watch(SDL_Window* window) {
  if (!watching_ || !window) return;
  watchedSdlWindow.store(SDL_GetWindowID(window));
  currentXWindow();
}

LostWindowWatch::~LostWindowWatch() {
  if (!watching_) return;
  if (windowLost.load()) tellSdlTheWindowIsUnmapped();
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_SetEventFilter(nullptr, nullptr);
}

bool LostWindowWatch::lost() const {
  return windowLost.load();
}

}  // namespace host::sdl
