// Owning handles for the SDL objects the host creates, freed by SDL's own functions.
#pragma once

#include <SDL.h>

#include <memory>

namespace host::sdl {

// Frees whichever SDL object it is handed with the matching SDL function.
struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

// A window that closes itself.
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
// A renderer that is destroyed with its owner.
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
// A texture that is destroyed with its owner.
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
// An audio conversion stream that is freed with its owner.
using AudioStreamHandle = std::unique_ptr<SDL_AudioStream, SdlDeleter>;
// A game controller that is closed with its owner.
using GameControllerHandle = std::unique_ptr<SDL_GameController, SdlDeleter>;

// Keeps SDL subsystems initialised for its lifetime.
class SubsystemGuard {
 public:
  // Initialises `flags`; check ok() (and SDL_GetError()) for the outcome.
  explicit SubsystemGuard(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
  ~SubsystemGuard() {
    if (ok_) SDL_QuitSubSystem(flags_);
  }
  SubsystemGuard(const SubsystemGuard&) = delete;
  SubsystemGuard& operator=(const SubsystemGuard&) = delete;

  // Whether the subsystems came up.
  bool ok() const { return ok_; }

 private:
  Uint32 flags_ = 0;
  bool ok_ = false;
};

}  // namespace host::sdl
