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
#include "host/window/screenshot_folder.h"
#include "host/window/window_keys.h"
#include "host/window/window_x11.h"
#include "pc/scan_codes.h"

namespace host {
namespace {

// How long a wait for events lasts at most, so that the terminal is read too.
constexpr uint64_t kEventWaitMicros = 10000;
// How long the title says where a screenshot went.
constexpr uint64_t kNoticeMicros = 4000000;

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
  tolerateVanishedWindows();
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

// Paced to the display's refresh by default; the window shows the run itself,
// so there is no progress line.
WindowHost::WindowHost(const HostOptions& options)
    : ConsoleHost(options, options.fps < 0 ? kDefaultRefreshRate : options.fps, false),
      screen_(options.scale),
      title_(options.positional.empty() ? std::string() : options.positional[0]) {}

WindowHost::~WindowHost() { shutDown(); }

bool WindowHost::open(std::string& error) {
  if (!ConsoleHost::open(error)) return false;
  if (!options().windowCaptureDir.empty() && !makeFolder(options().windowCaptureDir)) {
    error = "cannot make the window capture folder " + options().windowCaptureDir + ": " +
            std::strerror(errno);
    return false;
  }
  // Named now, while the current folder is the one trovak was started in.
  char started[PATH_MAX];
  const std::string startFolder = getcwd(started, sizeof started) != nullptr ? started : "";
  if (!screenshotFolder(options().screenshotsDir, startFolder, screenshotFolder_,
                        screenshotError_)) {
    screenshotFolder_.clear();
  }
  if (!screen_.open(options().fullscreen, error)) return false;
  refreshTitle();
  return true;
}

void WindowHost::startAgain(const std::string& dosFolder) {
  ConsoleHost::startAgain(dosFolder);
  // The new run starts as the first did: at the PC's blank text screen, no
  // key held.
  title_ = WindowTitle(droppedScene_);
  droppedScene_.clear();
  keepingEnded_ = false;
  textShown_ = true;
  framesSinceModeSet_ = 0;
  closed_ = false;
  keys_ = HeldKeys();
  textClock_.changed();
  textClock_.restart(monotonicMicros());
  refreshTitle();
  drawText(true);
}

void WindowHost::refreshTitle() {
  if (title_.changed(monotonicMicros())) screen_.setTitle(title_.text().c_str());
}

void WindowHost::shutDown() {
  speaker_.close();
  screen_.close();
  SDL_Quit();
}

void WindowHost::queueScript() {
  feed_ = ScriptFeed(script());
  feedScript();
  // The screen the PC starts with: blank, the cursor at the top left.
  textClock_.restart(monotonicMicros());
  drawText(true);
}

void WindowHost::feedScript() {
  feed_.advance(monotonicMicros(), !textShown_, framesSinceModeSet_);
}

void WindowHost::drawText(bool force) {
  if (!textShown_) return;
  const uint64_t now = monotonicMicros();
  if (!force && !textClock_.drawDue(now)) return;
  const uint64_t phase = textClock_.phase(now);
  screen_.show(pc::currentDisplay(phase));
  textClock_.drawn(now, phase);
}

void WindowHost::drawTextForCapture() {
  // The blink starts again, so that the window shows the cursor now, as the
  // headless capture does.
  const uint64_t now = monotonicMicros();
  textClock_.restart(now);
  if (options().windowCaptureDir.empty() || windowCaptureFailed_) {
    drawText(true);
    return;
  }
  showCaptured(pc::currentDisplay(0), "text", windowTextScreens_);
  textClock_.drawn(now, 0);
}

void WindowHost::showCaptured(const pc::DisplayView& view, const char* stem, int& count) {
  const std::string path = numberedName(options().windowCaptureDir, stem, ++count);
  std::string reason;
  if (!screen_.show(view, &path, &reason)) {
    windowCaptureFailed_ = true;
    reportWriteFailure("trovak: cannot write " + path + ": " + reason +
                       "; nothing more of the window is captured");
  }
}

void WindowHost::textModeSet() {
  ConsoleHost::textModeSet();
  title_.textMode();
  refreshTitle();
  textShown_ = true;
  framesSinceModeSet_ = 0;
  textScreenChanged();
}

void WindowHost::textScreenChanged() {
  textClock_.changed();
  // While text pours out, the window follows once a refresh and stays
  // responsive; what is left is drawn when the program waits.
  if (textClock_.burstDrawDue(monotonicMicros())) {
    drawText(false);
    pumpEvents();
  }
}

void WindowHost::textKeyWait() {
  ConsoleHost::textKeyWait();
  drawTextForCapture();
}

void WindowHost::graphicsModeSet(int width, int height, int bitsPerPixel) {
  title_.graphicsMode(width, height, bitsPerPixel);
  refreshTitle();
  textShown_ = false;
  framesSinceModeSet_ = 0;
  screen_.show(pc::currentDisplay());  // the cleared screen of the new mode
  pumpEvents();
}

void WindowHost::framePresented(const pc::DisplayView& view) {
  ConsoleHost::framePresented(view);  // capture, pacing, statistics
  ++framesSinceModeSet_;
  if (options().windowCaptureDir.empty() || windowCaptureFailed_) {
    screen_.show(view);
  } else {
    showCaptured(view, "frame", windowFrames_);
  }
  feedScript();
  pumpEvents();
}

void WindowHost::screenshot() {
  if (screenshotFolder_.empty()) {
    const std::string message = "trovak: no screenshot: " + screenshotError_ + "\n";
    writeError(message.data(), message.size());
    title_.notice("No screenshot (see the terminal)", monotonicMicros() + kNoticeMicros);
    return;
  }
  if (!makeFolder(screenshotFolder_)) {
    reportWriteFailure("trovak: cannot make the screenshot folder " + screenshotFolder_ + ": " +
                       std::strerror(errno));
    title_.notice("No screenshot (see the terminal)", monotonicMicros() + kNoticeMicros);
    return;
  }
  for (int number = 1; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "trovak-shot-%03d.png", number);
    // Said with its folder, so that it can be found.
    const std::string path = screenshotFolder_ + "/" + name;
    if (access(path.c_str(), F_OK) == 0) continue;
    const pc::DisplayView view = pc::currentDisplay(textShown_ ? textClock_.shownPhase() : 0);
    std::string reason;
    if (!writeDisplayPng(path, view, &reason)) {
      reportWriteFailure("trovak: cannot write the screenshot " + path + ": " + reason);
      title_.notice("No screenshot (see the terminal)", monotonicMicros() + kNoticeMicros);
      return;
    }
    const std::string message = "trovak: screenshot written to " + path + "\n";
    writeError(message.data(), message.size());
    title_.notice("Screenshot written to " + path, monotonicMicros() + kNoticeMicros);
    return;
  }
  static const char kFull[] = "trovak: no screenshot: trovak-shot-001.png to 999 all exist\n";
  writeError(kFull, sizeof kFull - 1);
  title_.notice("No screenshot (see the terminal)", monotonicMicros() + kNoticeMicros);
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
  // In a graphics mode closing the window is a tap of Esc, seen without
  // modifiers.
  keys_.releaseAll(true);
  keys_.press(pc::kScanEsc, false);
  keys_.release(pc::kScanEsc, false);
  return true;
}

bool WindowHost::pumpEvents() {
  if (!screen_.isOpen()) return false;
  bool queued = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        queued = closeWindow() || queued;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          queued = keys_.releaseAll() || queued;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          screen_.redraw();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          queued = closeWindow() || queued;
        }
        break;
      case SDL_DROPFILE:
        // A scene dropped on the last screen runs next; elsewhere it waits
        // for no one and is let go.
        if (keeping_ && event.drop.file != nullptr && droppedScene_.empty()) {
          droppedScene_ = event.drop.file;
          keepingEnded_ = true;
        }
        SDL_free(event.drop.file);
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
        if (down) {
          keys_.press(*key);
          queued = true;
        } else {
          // A release of a key pressed elsewhere queues nothing.
          queued = keys_.release(*key) || queued;
        }
        break;
      }
      default:
        break;
    }
  }
  refreshTitle();
  return queued;
}

void WindowHost::waitForEvents() {
  uint64_t wait = kEventWaitMicros;
  const uint64_t now = monotonicMicros();
  if (textShown_) {
    const uint64_t nextStep = textClock_.nextStepMicros();
    if (nextStep > now && nextStep - now < wait) wait = nextStep - now;
  }
  const uint64_t noticeEnd = title_.noticeEndMicros();
  if (noticeEnd != 0 && noticeEnd > now && noticeEnd - now < wait) wait = noticeEnd - now;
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
    if (typingOpen()) {
      fetchStandardInput(pc::InputNeed::Poll);  // never block the window's events
    }
    drawText(false);
    if (pc::keyBytesQueued() != before || need != pc::InputNeed::Wait) return true;
    waitForEvents();
  }
}

void WindowHost::sound(uint16_t hertz) {
  ConsoleHost::sound(hertz);  // the recording
  speaker_.play(hertz);
}

void WindowHost::nosound() {
  ConsoleHost::nosound();
  speaker_.play(0);
}

void WindowHost::delay(uint16_t milliseconds) {
  ConsoleHost::delay(milliseconds);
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
    if (typingOpen()) {
      const int byte = readInputByte(0);  // a key typed in the terminal
      if (byte == -2) markTypingEnded();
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
    if (scripted()) {
      const uint64_t now = monotonicMicros();
      const uint64_t left = feed_.remainingMicros(now);
      if (left > 0) keepUntilKey(now + left);
    } else if (!options().closeAtEnd) {
      title_.ended();
      refreshTitle();
      keepUntilKey(0);
      if (!droppedScene_.empty()) throw RunAgain{droppedScene_};
    }
  }
}

}  // namespace host
