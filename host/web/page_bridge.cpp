// The page's side of the web host: each call goes to the `page` object the module was made with.
#include <emscripten.h>

#include <array>

#include "host/web/page.h"

// clang-format off
EM_JS(double, kopflos_page_seconds, (), {
  return Module.page.seconds();
});

EM_JS(int, kopflos_page_fast_forward, (), {
  return Module.page.fastForward() ? 1 : 0;
});

// Writes the canvas's width, height and count of changes into `out`.
EM_JS(void, kopflos_page_canvas, (int* out), {
  const canvas = Module.page.canvas();
  HEAP32.set([canvas.width, canvas.height, canvas.changes], out >> 2);
});

// The rows are handed over in place, as a view of the module's memory.
EM_JS(void, kopflos_page_draw, (const uint8_t* rgba, int width, int firstRow, int rowCount), {
  Module.page.draw(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rowCount * 4), width,
                   firstRow, rowCount);
});

EM_JS(void, kopflos_page_queue_audio, (const uint8_t* bytes, int count, int rateHz,
                                       int channelCount), {
  Module.page.queueAudio(HEAPU8.slice(bytes, bytes + count), rateHz, channelCount);
});

EM_JS(void, kopflos_page_speaker, (int on), {
  Module.page.speaker(on !== 0);
});

// Writes the next event's key and code into the buffers and returns its kind and modifiers as
// bits (1 down, 2 up, 4 focus lost, 8 Ctrl, 16 Alt, 32 up when taken), or 0 when there is none.
EM_JS(int, kopflos_page_next_event, (char* key, int keySize, char* code, int codeSize), {
  const event = Module.page.nextEvent();
  if (!event) return 0;
  if (event.kind === "focuslost") return 4;
  stringToUTF8(event.key, key, keySize);
  stringToUTF8(event.code, code, codeSize);
  return (event.kind === "down" ? 1 : 2) | (event.ctrl ? 8 : 0) | (event.alt ? 16 : 0) |
         (event.whenTaken ? 32 : 0);
});

EM_ASYNC_JS(void, kopflos_page_sleep, (double seconds), {
  await Module.page.sleep(seconds);
});
// clang-format on

namespace host::web {

double pageSeconds() {
  return kopflos_page_seconds();
}

bool pageFastForward() {
  return kopflos_page_fast_forward() != 0;
}

PageCanvas pageCanvas() {
  std::array<int, 3> canvas{};
  kopflos_page_canvas(canvas.data());
  return {.width = canvas[0], .height = canvas[1], .changes = canvas[2]};
}

void drawOnPage(std::span<const uint8_t> rgba, int width, int firstRow, int rowCount) {
  if (width <= 0 || firstRow < 0 || rowCount <= 0) return;
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(rowCount) * 4) return;
  kopflos_page_draw(rgba.data(), width, firstRow, rowCount);
}

void queueOnPage(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  kopflos_page_queue_audio(bytes.data(), static_cast<int>(bytes.size()), rateHz, channelCount);
}

void speakerOnPage(bool on) {
  kopflos_page_speaker(on ? 1 : 0);
}

std::optional<PageEvent> nextPageEvent() {
  // A key's name and place are short words ("ArrowUp", "NumpadEnter"); longer ones are cut.
  std::array<char, 64> key{};
  std::array<char, 64> code{};
  const int bits = kopflos_page_next_event(key.data(), static_cast<int>(key.size()), code.data(),
                                           static_cast<int>(code.size()));
  if (bits == 0) return std::nullopt;
  PageEvent event;
  if ((bits & 4) != 0) {
    event.kind = PageEvent::Kind::focusLost;
    return event;
  }
  event.kind = (bits & 1) != 0 ? PageEvent::Kind::keyDown : PageEvent::Kind::keyUp;
  event.key = key.data();
  event.code = code.data();
  event.ctrl = (bits & 8) != 0;
  event.alt = (bits & 16) != 0;
  event.whenTaken = (bits & 32) != 0;
  return event;
}

void sleepOnPage(double seconds) {
  kopflos_page_sleep(seconds);
}

}  // namespace host::web
