// Telling accelerated GL from CPU rasterisers, in a child process, and the hints that keep the
// software path off GL.
#include "host/sdl/renderer_choice.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "host/sdl/wine_gpu.h"

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace host::sdl {
namespace {

#ifdef __linux__
constexpr int probeTimeoutMs = 5000;

// Whether a DRM render node exists, the device any accelerated GL on Linux draws with.
bool hasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// In the child: opens SDL's accelerated renderer on a hidden window and answers '1' when a
// device draws it, then ends without tidying, as the parent's state is not its own.
[[noreturn]] void probeInChild(int answerFd) {
  char answer = '0';
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer && !isSoftwareRasteriser(glRendererOf(renderer))) answer = '1';
  }
  ssize_t written = write(answerFd, &answer, 1);
  (void)written;
  _exit(0);
}
#endif

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe, softpipe and swrast, Windows' GDI and WARP, Apple's fallback.
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                           "software renderer", "gdi generic", "basic render driver"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

std::string glRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
  if (std::string_view(info.name).find("opengl") == std::string_view::npos) return {};
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const GLubyte* name = getString(GL_RENDERER);
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool acceleratedRendererAvailable() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return false;
  const char* video = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (video && (std::strcmp(video, "dummy") == 0 || std::strcmp(video, "offscreen") == 0)) {
    return false;
  }
#ifdef __linux__
  if (!hasRenderNode()) return false;
  // Once loaded, GL stays: llvmpipe keeps a thread per core and its libraries tens of
  // megabytes. A child process tries it instead, and only its answer comes back.
  int answerPipe[2];
  if (pipe2(answerPipe, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(answerPipe[0]);
    probeInChild(answerPipe[1]);
  }
  close(answerPipe[1]);
  char answer = '0';
  if (child > 0) {
    pollfd readable{.fd = answerPipe[0], .events = POLLIN, .revents = 0};
    if (poll(&readable, 1, probeTimeoutMs) != 1 || read(answerPipe[0], &answer, 1) != 1) {
      answer = '0';
      kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
  }
  close(answerPipe[0]);
  return answer == '1';
#else
#ifdef _WIN32
  // Under Wine without a render node, Direct3D is the host's CPU rasteriser: never tried.
  if (!acceleratedMayBeHardware()) return false;
#endif
  // Elsewhere nothing tells a graphics card from a CPU rasteriser (WARP, GDI's GL) beforehand:
  // any accelerated renderer SDL offers is timed against the window surface once it draws.
  for (int at = 0; at < SDL_GetNumRenderDrivers(); ++at) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(at, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) {
      return true;
    }
  }
  return false;
#endif
}

void keepSoftwareRenderingOffGl() {
  // SDL would otherwise put the software renderer's window surface into a GL texture, which on
  // a CPU rasteriser costs more than the drawing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace host::sdl
