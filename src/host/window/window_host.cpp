#include "host/window/window_host.h"

#include <SDL.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/clock.h"
#include "host/files.h"
#include "host/png_file.h"
#include "host/signals.h"
#include "host/terminal.h"
#include "host/window/window_keys.h"
#include "pc/scan_codes.h"

namespace host {
namespace {

// The display's refresh in text mode, which counts the blink phase.
constexpr uint64_t kRefreshHertz = kDefaultRefreshRate;
// Text printed in a burst is drawn at most once a refresh.
constexpr uint64_t kTextDrawMicros = 1000000 / kRefreshHertz;
// How long a wait for events lasts at most, so that the terminal is read too.
constexpr uint64_t kEventWaitMicros = 10000;

bool isModifier(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
      return true;
    default:
      return false;
  }
}

std::string numberedName(const std::string& folder, const char* stem, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/%s-%05d.png", stem, number);
  return folder + name;
}

}  // namespace

bool windowAvailable() {
  // Ctrl+C in the terminal must still end the program, not become a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // Where the display named does not answer, SDL falls back to drawing off
  // screen: a window no one sees, which would wait for keys for ever. The
  // run is headless then, unless SDL_VIDEODRIVER asked for such a driver.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool unseen = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                      std::strcmp(driver, "dummy") == 0;
  if (unseen && (asked == nullptr || *asked == '\0')) {
    SDL_Quit();
    return false;
  }
  return true;
}

WindowHost::WindowHost(const HostOptions& options) : HeadlessHost(options), screen_(options.scale) {
  fps_ = options.fps < 0 ? kDefaultRefreshRate : options.fps;
  showsProgress_ = false;  // the window shows the run itself
}

WindowHost::~WindowHost() { shutDown(); }

bool WindowHost::open(std::string& error) {
  if (!HeadlessHost::open(error)) return false;
  if (!options_.windowCaptureDir.empty() && !makeFolder(options_.windowCaptureDir)) {
    error = "cannot make the window capture folder " + options_.windowCaptureDir + ": " +
            std::strerror(errno);
    return false;
  }
  return screen_.open(options_.fullscreen, error);
}

void WindowHost::shutDown() {
  speaker_.close();
  screen_.close();
  SDL_Quit();
}

void WindowHost::queueScript() {
  feed_ = ScriptFeed(script_);
  feedScript();
  // The screen the PC starts with: blank, the cursor at the top left.
  blinkOrigin_ = monotonicMicros();
  drawText(true);
}

void WindowHost::feedScript() {
  feed_.advance(monotonicMicros(), !textShown_, framesSinceModeSet_);
}

uint64_t WindowHost::blinkPhase() {
  return (monotonicMicros() - blinkOrigin_) * kRefreshHertz / 1000000;
}

void WindowHost::drawText(bool force) {
  if (!textShown_) return;
  const uint64_t phase = blinkPhase();
  // The cursor and blinking characters change every 8 refreshes.
  const uint64_t step = phase / 8;
  if (!force && !textDirty_ && step == shownBlinkStep_) return;
  screen_.show(pc::currentDisplay(phase));
  textDirty_ = false;
  shownBlinkStep_ = step;
  shownPhase_ = phase;
  lastTextDraw_ = monotonicMicros();
}

void WindowHost::drawTextForCapture() {
  // The blink starts again, so that the window shows the cursor now, as the
  // headless capture does.
  blinkOrigin_ = monotonicMicros();
  if (options_.windowCaptureDir.empty() || windowCaptureFailed_) {
    drawText(true);
    return;
  }
  showCaptured(pc::currentDisplay(0), "text", windowTextScreens_);
  textDirty_ = false;
  shownBlinkStep_ = 0;
  shownPhase_ = 0;
  lastTextDraw_ = blinkOrigin_;
}

void WindowHost::showCaptured(const pc::DisplayView& view, const char* stem, int& count) {
  const std::string path = numberedName(options_.windowCaptureDir, stem, ++count);
  std::string reason;
  if (!screen_.show(view, &path, &reason)) {
    windowCaptureFailed_ = true;
    reportWriteFailure("trovak: cannot write " + path + ": " + reason +
                       "; nothing more of the window is captured");
  }
}

void WindowHost::textModeSet() {
  HeadlessHost::textModeSet();
  textShown_ = true;
  framesSinceModeSet_ = 0;
  textScreenChanged();
}

void WindowHost::textScreenChanged() {
  textDirty_ = true;
  // While text pours out, the window follows once a refresh and stays
  // responsive; what is left is drawn when the program waits.
  if (monotonicMicros() - lastTextDraw_ >= kTextDrawMicros) {
    drawText(false);
    pumpEvents();
  }
}

void WindowHost::textKeyWait() {
  HeadlessHost::textKeyWait();
  drawTextForCapture();
}

void WindowHost::graphicsModeSet(int /*width*/, int /*height*/, int /*bitsPerPixel*/) {
  textShown_ = false;
  framesSinceModeSet_ = 0;
  screen_.show(pc::currentDisplay());  // the cleared screen of the new mode
  pumpEvents();
}

void WindowHost::framePresented(const pc::DisplayView& view) {
  HeadlessHost::framePresented(view);  // capture, pacing, statistics
  ++framesSinceModeSet_;
  if (options_.windowCaptureDir.empty() || windowCaptureFailed_) {
    screen_.show(view);
  } else {
    showCaptured(view, "frame", windowFrames_);
  }
  feedScript();
  pumpEvents();
}

void WindowHost::screenshot() {
  char folder[PATH_MAX];
  const bool named = getcwd(folder, sizeof folder) != nullptr;
  for (int number = 1; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "trovak-shot-%03d.png", number);
    if (access(name, F_OK) == 0) continue;
    // Said with its folder, so that it can be found.
    const std::string path = named ? std::string(folder) + "/" + name : std::string(name);
    const pc::DisplayView view = pc::currentDisplay(textShown_ ? shownPhase_ : 0);
    std::string reason;
    if (!writeDisplayPng(path, view, &reason)) {
      reportWriteFailure("trovak: cannot write the screenshot " + path + ": " + reason);
      return;
    }
    const std::string message = "trovak: screenshot written to " + path + "\n";
    writeError(message.data(), message.size());
    return;
  }
  static const char kFull[] = "trovak: no screenshot: trovak-shot-001.png to 999 all exist\n";
  writeError(kFull, sizeof kFull - 1);
}

void WindowHost::queueKey(uint8_t code, bool grey, bool release) {
  uint16_t id = static_cast<uint16_t>((grey ? 0x100 : 0) | code);
  if (release) {
    held_.erase(id);
  } else {
    held_.insert(id);
  }
  if (grey) pc::queueKeyByte(pc::kExtendedPrefix);
  pc::queueKeyByte(release ? static_cast<uint8_t>(code | pc::kBreakBit) : code);
}

void WindowHost::releaseHeldKeys(bool modifiersOnly) {
  std::set<uint16_t> keys = held_;
  for (uint16_t id : keys) {
    uint8_t code = static_cast<uint8_t>(id & 0xFF);
    bool modifier = code == pc::kScanLeftShift || code == pc::kScanRightShift ||
                    code == pc::kScanCtrl || code == pc::kScanAlt;
    if (!modifiersOnly || modifier) queueKey(code, (id & 0x100) != 0, true);
  }
}

bool WindowHost::closeWindow() {
  // SDL tells of one close twice (the window's close, then the quit).
  if (keeping_) {
    keepingEnded_ = true;
    return false;
  }
  if (closed_) return false;
  closed_ = true;
  // A text screen ends the program at once, as switching the PC off would.
  if (textShown_) terminate(0);
  // In a graphics mode closing the window is Esc, seen without modifiers;
  // the release follows at the top of a later pump.
  releaseHeldKeys(true);
  queueKey(pc::kScanEsc, false, false);
  held_.erase(pc::kScanEsc);
  closeEscPoint_ = pc::deliveryPointsRun();
  closeEscHeld_ = true;
  return true;
}

bool WindowHost::pumpEvents() {
  if (!screen_.isOpen()) return false;
  bool queued = false;
  // Keys queued by a pump may be delivered at the delivery point that is
  // about to begin, so the close's Esc release waits for a later point: the
  // loop then reads Esc held in one frame at least.
  if (closeEscHeld_ && pc::deliveryPointsRun() > closeEscPoint_) {
    pc::queueKeyByte(pc::kScanEsc | pc::kBreakBit);
    closeEscHeld_ = false;
    queued = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        queued = closeWindow() || queued;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !held_.empty()) {
          releaseHeldKeys(false);
          queued = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          screen_.redraw();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          queued = closeWindow() || queued;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = event.type == SDL_KEYDOWN;
        SDL_Scancode scancode = event.key.keysym.scancode;
        if (scancode == SDL_SCANCODE_F12) {
          if (down && event.key.repeat == 0) screenshot();
          break;
        }
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && alt) {
          if (down && event.key.repeat == 0) screen_.toggleFullscreen();
          break;
        }
        if (keeping_) {
          if (down && event.key.repeat == 0 && !isModifier(scancode)) keepingEnded_ = true;
          break;
        }
        const pc::PcKey* key = pcKeyForScancode(scancode);
        if (key == nullptr) break;
        uint16_t id = static_cast<uint16_t>((key->extended ? 0x100 : 0) | key->code);
        if (!down && held_.count(id) == 0) break;  // a release of a key pressed elsewhere
        queueKey(key->code, key->extended, !down);
        queued = true;
        break;
      }
      default:
        break;
    }
  }
  return queued;
}

void WindowHost::waitForEvents() {
  uint64_t wait = kEventWaitMicros;
  const uint64_t now = monotonicMicros();
  if (textShown_) {
    const uint64_t nextStep = blinkOrigin_ + (shownBlinkStep_ + 1) * 8 * 1000000 / kRefreshHertz;
    if (nextStep > now && nextStep - now < wait) wait = nextStep - now;
  }
  const uint64_t scriptStep = feed_.waitEndMicros();
  if (scriptStep != 0 && scriptStep > now && scriptStep - now < wait) wait = scriptStep - now;
  SDL_WaitEventTimeout(nullptr, static_cast<int>((wait + 999) / 1000));
}

bool WindowHost::fetchInput(pc::InputNeed need) {
  // With a window, keys can always come: the run waits for them.
  for (;;) {
    endIfSignalled();
    const size_t before = pc::keyBytesQueued();
    feedScript();
    pumpEvents();
    if (source_ != KeySource::Script && !inputEnded_) {
      fetchStandardInput(pc::InputNeed::Poll);  // never block the window's events
    }
    drawText(false);
    if (pc::keyBytesQueued() != before || need != pc::InputNeed::Wait) return true;
    waitForEvents();
  }
}

void WindowHost::sound(uint16_t hertz) {
  HeadlessHost::sound(hertz);  // the recording
  speaker_.play(hertz);
}

void WindowHost::nosound() {
  HeadlessHost::nosound();
  speaker_.play(0);
}

void WindowHost::delay(uint16_t milliseconds) {
  HeadlessHost::delay(milliseconds);
  uint64_t end = monotonicMicros() + uint64_t{milliseconds} * 1000;
  for (;;) {
    pumpEvents();
    endIfSignalled();
    uint64_t now = monotonicMicros();
    if (now >= end) break;
    uint64_t left = end - now;
    sleepMicros(left < 5000 ? left : 5000);
  }
}

void WindowHost::keepUntilKey(uint64_t untilMicros) {
  keeping_ = true;
  for (;;) {
    if (pendingSignal() != 0) break;  // the run ends as the signal asks
    pumpEvents();
    if (source_ != KeySource::Script && !inputEnded_) {
      const int byte = readInputByte(0);  // a key typed in the terminal
      if (byte == -2) inputEnded_ = true;
      if (byte >= 0) keepingEnded_ = true;
    }
    if (keepingEnded_ || (untilMicros != 0 && monotonicMicros() >= untilMicros)) break;
    drawText(false);
    waitForEvents();
  }
  keeping_ = false;
}

void WindowHost::keepLastScreen() {
  if (screen_.isOpen() && !closed_ && pendingSignal() == 0) {
    // The last screen as the program left it; the window keeps it for a
    // person to read, or for what the key script still waits.
    if (textShown_) drawTextForCapture();
    if (source_ == KeySource::Script) {
      const uint64_t now = monotonicMicros();
      const uint64_t left = feed_.remainingMicros(now);
      if (left > 0) keepUntilKey(now + left);
    } else if (!options_.closeAtEnd) {
      screen_.setTitle("trovak - Press a key to close");
      keepUntilKey(0);
    }
  }
}

}  // namespace host
