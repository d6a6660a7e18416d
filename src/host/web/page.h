// The page around the program: what the web host asks of the browser. Each
// call goes to the page object that the page hands to the module when it
// starts a run (page/trovak-page.js), so that the host knows nothing of the
// document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::page {

// Bytes the program writes: stream 1 standard output, 2 standard error.
void write(int stream, const char* text, size_t length);
// One line of the machine's trace.
void trace(const std::string& line);

// Puts a picture on the canvas at its own size: width x height pixels of
// 0xAABBGGRR (the bytes R, G, B, A in memory, as ImageData holds them).
void show(const uint32_t* pixels, int width, int height);
// The picture on the canvas is the next frame shown (counted, and kept as a
// PNG when the page captures frames).
void frameShown();
// The picture on the canvas is the next text screen captured.
void textScreenShown();

enum class KeyEvent { None, Press, Release, FocusLost };
// The oldest key event the page has seen and not yet handed over; code is
// its KeyboardEvent.code.
KeyEvent nextKeyEvent(std::string& code);

// These give the browser its turn (Asyncify): the page runs its events and
// draws, then the program goes on.
// Until the display's next refresh.
void waitRefresh();
// For the milliseconds given.
void sleep(double milliseconds);
// As soon as the browser has run what waits.
void yield();

// Milliseconds from a fixed point (performance.now).
double now();

// The speaker: a square wave at hertz, or silence.
void sound(uint16_t hertz);
void nosound();

// The program ends with the status: the page shows it, and the program is
// never resumed (its instance is left to the garbage collector).
[[noreturn]] void end(int status);

}  // namespace host::page
