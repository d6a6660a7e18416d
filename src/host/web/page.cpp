/*
 * Bridges the program to the browser page. The functions in host::page pass plain numbers and
 * pointers to JavaScript bodies, which read the program's memory and call Module.page. Those
 * declared with EM_ASYNC_JS suspend the program until the page's promise settles; the others
 * return without giving the browser a turn.
 */
#include "host/web/page.h"

#include <emscripten.h>

#include <cstdlib>

// Module.page is the object the page passed to the module's factory. The
// bodies are JavaScript, which clang-format would mangle.
// clang-format off

EM_JS(void, trovak_page_write, (int stream, const char* text, size_t length),
      { Module.page.write(stream, HEAPU8.slice(text, text + length)); });

EM_JS(void, trovak_page_trace, (const char* line), { Module.page.trace(UTF8ToString(line)); });

// The array is a view of the program's memory, not a copy as in write, so it holds this picture
// only until the buffer changes. A 320 x 200 picture takes 256000 bytes.
EM_JS(void, trovak_page_show, (const uint32_t* pixels, int width, int height), {
  Module.page.show(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
});

EM_JS(void, trovak_page_frame_shown, (), { Module.page.frameShown(); });

EM_JS(void, trovak_page_text_screen_shown, (), { Module.page.textScreenShown(); });

// Returns 0 and leaves the buffer alone when no event waits.
EM_JS(int, trovak_page_next_key, (char* code, int size), {
  const event = Module.page.nextKey();
  if (!event) return 0;
  stringToUTF8(event.code, code, size);
  return event.kind;
});

EM_ASYNC_JS(void, trovak_page_wait_refresh, (), { await Module.page.waitRefresh(); });

EM_ASYNC_JS(void, trovak_page_sleep, (double milliseconds),
            { await Module.page.sleep(milliseconds); });

EM_ASYNC_JS(void, trovak_page_yield, (), { await Module.page.yield(); });

EM_JS(double, trovak_page_now, (), { return performance.now(); });

EM_JS(void, trovak_page_sound, (int hertz), { Module.page.sound(hertz); });

// The promise is never settled, so the await does not come back and the program stays suspended.
EM_ASYNC_JS(void, trovak_page_end, (int status), {
  Module.page.ended(status);
  await new Promise(function() {});
});

// clang-format on

namespace host::page {

void write(int stream, const char* text, size_t length) { trovak_page_write(stream, text, length); }

void trace(const std::string& line) { trovak_page_trace(line.c_str()); }

void show(const uint32_t* pixels, int width, int height) {
  trovak_page_show(pixels, width, height);
}

void frameShown() { trovak_page_frame_shown(); }

void textScreenShown() { trovak_page_text_screen_shown(); }

KeyEvent nextKeyEvent(std::string& code) {
  // Zeroed, so that code comes out empty when there is no event. A name over 63 bytes is cut to
  // fit.
  char buffer[64] = {};
  const int kind = trovak_page_next_key(buffer, sizeof buffer);
  code = buffer;
  switch (kind) {
    // These numbers are the kinds the page gives its events, and must stay in step with it.
    case 1:
      return KeyEvent::Press;
    case 2:
      return KeyEvent::Release;
    case 3:
      return KeyEvent::FocusLost;
    default:
      return KeyEvent::None;
  }
}

void waitRefresh() { trovak_page_wait_refresh(); }

void sleep(double milliseconds) { trovak_page_sleep(milliseconds); }

void yield() { trovak_page_yield(); }

double now() { return trovak_page_now(); }

void sound(uint16_t hertz) { trovak_page_sound(hertz); }

void nosound() { trovak_page_sound(0); }

void end(int status) {
  trovak_page_end(status);
  std::abort();  // never reached: the page does not resume the program
}

}  // namespace host::page
