/*
 * Shows the display in an SDL window, turns window events into PC keyboard bytes and plays the
 * speaker's tone as a square wave. windowAvailable starts SDL's video and shutDown ends SDL.
 * graphicsModeSet makes or reshows the window and fits the texture to the mode; framePresented
 * then fills that texture and presents it. Window events are handled in pumpEvents, which frames,
 * graphics mode changes, input waits and delays call, so the window keeps answering during each.
 * queueKey records held keys in held_, from which releases are made up when the focus is lost.
 */
#include "host/window_host.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/clock.h"
#include "host/files.h"
#include "host/png_file.h"
#include "host/terminal.h"
#include "host/window_keys.h"
#include "pc/scan_codes.h"

namespace host {
namespace {

void audioCallback(void* user, Uint8* stream, int length) {
  auto* host = static_cast<WindowHost*>(user);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  int count = length / 2;
  // Read once per buffer, so a new tone starts with the next buffer and not in the middle of one.
  uint32_t hertz = host->toneHertz.load();
  for (int i = 0; i < count; ++i) {
    if (hertz == 0) {
      samples[i] = 0;
      continue;
    }
    // The phase counts cycles: 441 Hz at 44100 samples a second adds 0.01 a sample, about 50
    // samples high and 50 low. Dropping only the whole part at the wrap keeps the fraction, so the
    // pitch does not drift.
    host->phase += static_cast<double>(hertz) / host->sampleRate;
    if (host->phase >= 1.0) host->phase -= static_cast<int>(host->phase);
    samples[i] = host->phase < 0.5 ? 3000 : -3000;
  }
}

// The window size for a mode: 320 x 200 shown at 4:3, 640 x 480 at 1:1 or
// 2x when the desktop has room for it.
void defaultWindowSize(int width, int height, int& windowWidth, int& windowHeight) {
  if (width == 320) {
    windowWidth = 960;
    windowHeight = 720;
    return;
  }
  windowWidth = width;
  windowHeight = height;
  SDL_DisplayMode desktop;
  // Doubling 640 x 480 takes a desktop of at least 1344 x 1056: 1920 x 1080 gives a 1280 x 960
  // window, 1366 x 768 stays at 640 x 480.
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w >= width * 2 + 64 &&
      desktop.h >= height * 2 + 96) {
    windowWidth = width * 2;
    windowHeight = height * 2;
  }
}

}  // namespace

bool windowAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool named = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
  if (!named) return false;
  // Ctrl+C in the terminal must still end the program, not become a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

WindowHost::WindowHost(const HostOptions& options) : HeadlessHost(options) {
  // A negative rate becomes 70; zero is passed on as it is.
  fps_ = options.fps < 0 ? 70 : options.fps;
}

WindowHost::~WindowHost() { shutDown(); }

bool WindowHost::open(std::string& error) {
  if (!HeadlessHost::open(error)) return false;
  if (!options_.windowCaptureDir.empty() && !makeFolder(options_.windowCaptureDir)) {
    error = "cannot make the window capture folder " + options_.windowCaptureDir;
    return false;
  }
  return true;
}

void WindowHost::shutDown() {
  // The audio device closes first, since its callback reads this object. The texture goes before
  // its renderer and the renderer before its window; clearing the members lets a second call pass
  // over them.
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  audioDevice_ = 0;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void WindowHost::textModeSet() {
  HeadlessHost::textModeSet();
  if (window_ != nullptr && shown_) {
    SDL_HideWindow(window_);
    shown_ = false;
    held_.clear();
  }
}

void WindowHost::graphicsModeSet(int width, int height, int /*bitsPerPixel*/) {
  // Captures need one window pixel per display pixel, so they do without the enlarged window, high
  // DPI and logical scaling.
  bool oneToOne = !options_.windowCaptureDir.empty();
  int windowWidth = width, windowHeight = height;
  if (!oneToOne) defaultWindowSize(width, height, windowWidth, windowHeight);
  if (window_ == nullptr) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | (oneToOne ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow("trovak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowWidth, windowHeight, flags);
    if (window_ == nullptr) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return;
    shown_ = true;
  } else {
    // Compared with the old texture's size, so this must come before the texture is replaced
    // below. Setting the same mode again keeps a size the user gave the window.
    if (textureWidth_ != width || textureHeight_ != height) {
      SDL_SetWindowSize(window_, windowWidth, windowHeight);
    }
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // The scale hint is taken up when a texture is created, so it has to be set first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  if (oneToOne) {
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
  } else {
    // 320 x 200 fills a 4:3 screen, as on a CRT; the window keeps that shape
    // with bars when its own shape differs.
    int logicalHeight = width == 320 ? 240 : height;
    SDL_RenderSetLogicalSize(renderer_, width, logicalHeight);
  }
  pumpEvents();
}

void WindowHost::draw(const pc::DisplayView& view) {
  // A frame whose size differs from the texture's is dropped, as its rows would not fit the locked
  // memory.
  if (renderer_ == nullptr || texture_ == nullptr || view.width != textureWidth_ ||
      view.height != textureHeight_) {
    return;
  }
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &memory, &pitch) != 0) return;
  uint32_t colours[256];
  if (view.bitsPerPixel == 8) pc::dacColours(view.dac, colours);
  for (int y = 0; y < view.height; ++y) {
    // The pitch is in bytes and may be more than width * 4, so the row is found through a byte
    // pointer.
    auto* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + y * pitch);
    pc::displayRowRgb(view, y, colours, target);
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (options_.windowCaptureDir.empty()) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  } else {
    SDL_Rect place = {0, 0, view.width, view.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    // Read back before the present, after which the back buffer's contents are undefined.
    captureWindow(view.width, view.height);
  }
  SDL_RenderPresent(renderer_);
}

void WindowHost::captureWindow(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  SDL_Rect area = {0, 0, width, height};
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) !=
      0) {
    return;
  }
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  char name[32];
  // The number goes up only after a successful read, so a failed read leaves no gap; the first
  // file is frame-00001.png.
  std::snprintf(name, sizeof name, "/frame-%05d.png", ++windowFrames_);
  writeRgbPng(options_.windowCaptureDir + name, width, height, pixels.data());
}

void WindowHost::framePresented(const pc::DisplayView& view) {
  HeadlessHost::framePresented(view);  // capture, pacing, statistics
  draw(view);
  pumpEvents();
}

void WindowHost::screenshot() {
  for (int number = 1; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "trovak-shot-%03d.png", number);
    // Takes the lowest free number: with 001 and 003 present it writes 002. When all 999 are
    // taken, nothing is written.
    if (access(name, F_OK) == 0) continue;
    writeDisplayPng(name, pc::currentDisplay());
    return;
  }
}

void WindowHost::queueKey(uint8_t code, bool grey, bool release) {
  // Bit 8 keeps a grey key apart from the keypad key with the same code. Grey Up (0x48) is held as
  // 0x148 and sends 0xE0 0x48, then 0xE0 0xC8 on release.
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
  // Works on a copy because queueKey erases from held_, which would invalidate the iterator of a
  // loop over the set itself.
  std::set<uint16_t> keys = held_;
  for (uint16_t id : keys) {
    uint8_t code = static_cast<uint8_t>(id & 0xFF);
    bool modifier = code == pc::kScanLeftShift || code == pc::kScanRightShift ||
                    code == pc::kScanCtrl || code == pc::kScanAlt;
    if (!modifiersOnly || modifier) queueKey(code, (id & 0x100) != 0, true);
  }
}

bool WindowHost::pumpEvents() {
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
        // Only the first quit presses Esc. The modifiers must go first because decodeCommands
        // returns before it looks at Esc while Alt, Ctrl or Shift is held.
        if (!closed_) {
          // Closing the window is Esc, seen without modifiers; the release
          // follows at the top of a later pump.
          releaseHeldKeys(true);
          queueKey(pc::kScanEsc, false, false);
          // Taken out of held_ so that a focus loss soon after does not release Esc ahead of its
          // delivery point.
          held_.erase(pc::kScanEsc);
          closeEscPoint_ = pc::deliveryPointsRun();
          closeEscHeld_ = true;
          queued = true;
          closed_ = true;
        }
        break;
      case SDL_WINDOWEVENT:
        // The key-up events will go to another window, so without these releases the keys would
        // stay down for the program.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !held_.empty()) {
          releaseHeldKeys(false);
          queued = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && texture_ != nullptr) {
          SDL_RenderClear(renderer_);
          SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
          SDL_RenderPresent(renderer_);
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          // The loop picks up the pushed quit itself; closed_ absorbs a second one if SDL also
          // sends its own.
          SDL_Event quit;
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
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
          // The repeat test makes a held Alt+Enter toggle once. Enter is swallowed here, but the
          // Alt press has already been queued.
          if (down && event.key.repeat == 0 && window_ != nullptr) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          }
          break;
        }
        const pc::PcKey* key = pcKeyForScancode(scancode);
        if (key == nullptr) break;
        uint16_t id = static_cast<uint16_t>((key->extended ? 0x100 : 0) | key->code);
        if (!down && held_.count(id) == 0) break;  // a release of a key pressed elsewhere
        // Auto-repeat presses are queued too, just as a PC keyboard repeats its make code.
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

bool WindowHost::fetchInput(pc::InputNeed need) {
  bool windowOpen = window_ != nullptr && shown_;
  if (!windowOpen) {
    if (source_ == KeySource::Script) return false;
    return fetchStandardInput(need);
  }
  for (;;) {
    bool queued = pumpEvents();
    if (source_ != KeySource::Script && !inputEnded_) {
      // The queue's length before and after shows whether the terminal gave any key bytes.
      size_t before = pc::keyBytesQueued();
      fetchStandardInput(pc::InputNeed::Poll);  // never block the window's events
      queued = queued || pc::keyBytesQueued() != before;
    }
    // True does not promise a key: a need other than Wait returns after one pass, even with
    // nothing queued.
    if (queued || need != pc::InputNeed::Wait) return true;
    // The null event leaves what arrives in SDL's queue for pumpEvents. The 10 ms limit gets the
    // terminal looked at again even when the window is quiet.
    SDL_WaitEventTimeout(nullptr, 10);
  }
}

void WindowHost::openAudio() {
  if (audioDevice_ != 0) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted = {};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = audioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained;
  // Allowing no changes makes SDL convert for the hardware, so the callback can count on 16-bit
  // mono. On failure the device stays 0, and the next sound tries again.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (audioDevice_ != 0) {
    sampleRate = static_cast<uint32_t>(obtained.freq);
    // The device opens paused; sampleRate is therefore set before the callback first needs it.
    SDL_PauseAudioDevice(audioDevice_, 0);
  }
}

void WindowHost::sound(uint16_t hertz) {
  openAudio();
  toneHertz.store(hertz);
}

// The device keeps running and the callback writes zeros.
void WindowHost::nosound() { toneHertz.store(0); }

void WindowHost::delay(uint16_t milliseconds) {
  uint64_t end = monotonicMicros() + uint64_t{milliseconds} * 1000;
  for (;;) {
    if (window_ != nullptr) pumpEvents();
    uint64_t now = monotonicMicros();
    if (now >= end) break;
    uint64_t left = end - now;
    // Sleeps in slices of at most 5 ms to keep handling events: a 12 ms delay takes two full
    // slices and a short one. The end is fixed beforehand, so time spent on events counts towards
    // the delay.
    sleepMicros(left < 5000 ? left : 5000);
  }
}

}  // namespace host
