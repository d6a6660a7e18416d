#include "host/web/web_host.h"

#include <cstdlib>

#include "host/dos_lookup.h"
#include "host/web/page.h"
#include "host/web/web_keys.h"

namespace host {
namespace {

// How long the program may run before the browser gets its turn: about one
// refresh, so that the page stays responsive while frames come unpaced.
constexpr double kTurnMs = 16;

// 0x00RRGGBB as the bytes R, G, B, 255 in memory.
uint32_t canvasPixel(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

WebHost::WebHost(const HostOptions& options) : options_(options) {}

bool WebHost::open(std::string& error) {
  if (options_.keysFile.empty()) return true;
  if (!loadKeyScript(options_.keysFile, script_, error)) return false;
  scripted_ = true;
  return true;
}

void WebHost::start() {
  // A script's waits take no time in the page, as headless.
  for (const KeyEvent& event : script_) {
    if (!event.isWait()) pc::queueKeyByte(event.byte, event.frame);
  }
  lastTurnMs_ = page::now();
  textClock_.restart(monotonicMicros());
}

void WebHost::writeOutput(const char* text, size_t length) { page::write(1, text, length); }

void WebHost::writeError(const char* text, size_t length) { page::write(2, text, length); }

std::unique_ptr<pc::HostFile> WebHost::openDosFile(const std::string& dosName) {
  return host::openDosFile(dosName);
}

uint64_t WebHost::monotonicMicros() { return static_cast<uint64_t>(page::now() * 1000.0); }

void WebHost::trace(const std::string& line) { page::trace(line); }

void WebHost::draw(const pc::DisplayView& view) {
  if (view.width <= 0 || view.height <= 0 || view.pixels == nullptr) return;
  const size_t width = static_cast<size_t>(view.width);
  pixels_.resize(width * static_cast<size_t>(view.height));
  uint32_t colours[256];
  const bool paletted = view.bitsPerPixel == 8;
  if (paletted) {
    // Through the DAC straight into canvas pixels.
    pc::dacColours(view.dac, colours);
    for (uint32_t& colour : colours) colour = canvasPixel(colour);
  }
  for (int y = 0; y < view.height; ++y) {
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width;
    pc::displayRowRgb(view, y, colours, row);
    if (!paletted) {
      for (size_t x = 0; x < width; ++x) row[x] = canvasPixel(row[x]);
    }
  }
  page::show(pixels_.data(), view.width, view.height);
}

void WebHost::drawText() {
  const uint64_t now = monotonicMicros();
  const uint64_t phase = textClock_.phase(now);
  draw(pc::currentDisplay(phase));
  textClock_.drawn(now, phase);
}

void WebHost::textModeSet() {
  textMode_ = true;
  textClock_.restart(monotonicMicros());
  drawText();
}

void WebHost::textScreenChanged() {
  // Drawn at most once a refresh: a long print shows as it goes without
  // paying for a scan-out per piece of text.
  textClock_.changed();
  if (!textClock_.burstDrawDue(monotonicMicros())) return;
  drawText();
  page::yield();
  lastTurnMs_ = page::now();
}

void WebHost::textKeyWait() {
  // The screen that asks for the key, cursor shown, as the capture keeps it;
  // the blink starts again from there.
  textClock_.restart(monotonicMicros());
  drawText();
  page::textScreenShown();
}

void WebHost::graphicsModeSet(int /*width*/, int /*height*/, int /*bitsPerPixel*/) {
  textMode_ = false;
  draw(pc::currentDisplay());
}

void WebHost::giveTurnWhenDue() {
  const double now = page::now();
  if (now - lastTurnMs_ < kTurnMs) return;
  page::yield();
  lastTurnMs_ = page::now();
}

void WebHost::pace() {
  if (options_.fps < 0) {
    page::waitRefresh();
    lastTurnMs_ = page::now();
    return;
  }
  if (options_.fps == 0) {
    giveTurnWhenDue();
    return;
  }
  // As the headless host paces: from when the frame was due, so that waking
  // late does not slow the rate; a frame drawn late starts the count again.
  const double interval = 1000.0 / options_.fps;
  const double now = page::now();
  if (lastFrameMs_ != 0 && now < lastFrameMs_ + interval) {
    lastFrameMs_ += interval;
    page::sleep(lastFrameMs_ - now);
    lastTurnMs_ = page::now();
    return;
  }
  lastFrameMs_ = now;
  giveTurnWhenDue();
}

void WebHost::framePresented(const pc::DisplayView& view) {
  draw(view);
  page::frameShown();
  pace();
  recordFrame(stats_, monotonicMicros());
}

void WebHost::sound(uint16_t hertz) { page::sound(hertz); }

void WebHost::nosound() { page::nosound(); }

void WebHost::delay(uint16_t milliseconds) {
  if (textMode_ && textClock_.isDirty()) drawText();
  page::sleep(milliseconds);
  lastTurnMs_ = page::now();
  if (!scripted_) pumpKeys();
}

bool WebHost::pumpKeys() {
  bool queued = false;
  std::string code;
  for (;;) {
    const page::KeyEvent event = page::nextKeyEvent(code);
    if (event == page::KeyEvent::None) break;
    if (event == page::KeyEvent::FocusLost) {
      queued = keys_.releaseAll() || queued;
      continue;
    }
    const pc::PcKey* key = pcKeyForCode(code);
    if (key == nullptr) continue;
    if (event == page::KeyEvent::Press) {
      keys_.press(*key);
    } else if (!keys_.release(*key)) {
      continue;  // a release of a key pressed elsewhere
    }
    queued = true;
  }
  return queued;
}

bool WebHost::fetchInput(pc::InputNeed need) {
  if (scripted_) {
    // Keys come from the script alone, all queued at the start, as in a
    // headless run.
    if (need == pc::InputNeed::Poll) giveTurnWhenDue();
    return false;
  }
  if (need == pc::InputNeed::Poll) {
    giveTurnWhenDue();
    pumpKeys();
    return true;
  }
  if (need == pc::InputNeed::Frame) {
    pumpKeys();
    return true;
  }
  for (;;) {
    if (pumpKeys()) return true;
    if (textMode_ && textClock_.drawDue(monotonicMicros())) drawText();
    page::waitRefresh();
    lastTurnMs_ = page::now();
  }
}

void WebHost::noMoreInput() {
  const char* reason = scripted_ ? "key script ended" : "the page's keys ended";
  std::string message =
      std::string("trovak: no more keys (") + reason + ") while waiting for a key\n";
  writeError(message.data(), message.size());
  terminate(2);
}

void WebHost::terminate(int status) {
  if (textMode_) {
    // The last text screen stays on the canvas, cursor shown.
    textClock_.restart(monotonicMicros());
    drawText();
    page::textScreenShown();
  }
  if (options_.stats) {
    std::string line = formatFrameStats(stats_);
    writeError(line.data(), line.size());
  }
  page::end(status);
}

}  // namespace host
