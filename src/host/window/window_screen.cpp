/*
 * Puts the emulated display's pictures into one SDL window. A picture given to show() is compared
 * with a kept copy of the last one; when it differs it is copied, converted to 32-bit colour in a
 * streaming texture, then drawn scaled between black borders and presented. The texture outlives
 * the call, so a resize or a switch of full screen only needs redraw(). open() must succeed before
 * anything appears; until then, and after close(), show() and redraw() do nothing.
 */
#include "host/window/window_screen.h"

#include <SDL.h>

#include <cstring>

#include "host/png_file.h"
#include "host/window/window_x11.h"

namespace host {
namespace {

// The window's size when it opens. Aspect: a 4:3 window of whole multiples
// of 320 x 240 that takes up to three quarters of the desktop each way;
// 640 x 480 at least. Integer: one that holds each screen's whole-multiple
// picture nearest to 4:3 on the desktop's usable part (2 x 3 for the text
// screen needs 1200 rows), since a smaller one would show it far from 4:3.
void defaultWindowSize(ScaleMode scale, int& width, int& height) {
  SDL_Rect usable;
  // The bounds are filled in only when SDL returns 0; on failure, or for a size under 320 x 200,
  // the 4:3 calculation below decides instead.
  if (scale == ScaleMode::Integer && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const WindowSize size = integerWindowSize(usable.w, usable.h);
    if (size.width >= 320 && size.height >= 200) {
      width = size.width;
      height = size.height;
      return;
    }
  }
  // Stands when the desktop's size cannot be read: 960 x 720.
  int multiple = 3;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // For a 1920 x 1080 desktop the width allows 1440 / 320 = 4 and the height 810 / 240 = 3; the
    // smaller wins, giving 960 x 720.
    multiple = desktop.w * 3 / 4 / 320;
    if (desktop.h * 3 / 4 / 240 < multiple) multiple = desktop.h * 3 / 4 / 240;
    if (multiple < 2) multiple = 2;
  }
  width = 320 * multiple;
  height = 240 * multiple;
}

// The bytes of a row that hold pixels, without padding: 640 pixels at 8 bits give 640, at 32 bits
// 2560. The distance between rows is view.bytesPerLine.
size_t rowBytes(const pc::DisplayView& view) {
  return static_cast<size_t>(view.width) * static_cast<size_t>(view.bitsPerPixel / 8);
}

}  // namespace

WindowScreen::~WindowScreen() { close(); }

bool WindowScreen::open(bool fullscreen, std::string& error) {
  int width = 0, height = 0;
  defaultWindowSize(scale_, width, height);
  window_ = SDL_CreateWindow("trovak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    // Reached when either the window or both renderers failed. The reason is taken before close(),
    // whose SDL calls could replace it.
    error = std::string("cannot open the window: ") + SDL_GetError();
    close();
    return false;
  }
  // SDL reads this hint when a texture is created, so it must be set before the first upload().
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (fullscreen) setFullscreen(true);
  return true;
}

// The texture belongs to the renderer and the renderer to the window, hence this order. Null
// pointers make a second call harmless, and the cleared pixels make the next picture count as new.
void WindowScreen::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  shownPixels_.clear();
}

uint32_t WindowScreen::windowId() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

void WindowScreen::setTitle(const char* title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

bool WindowScreen::sameAsShown(const pc::DisplayView& view) const {
  if (view.width != shownWidth_ || view.height != shownHeight_ || view.bitsPerPixel != shownBits_ ||
      shownPixels_.empty()) {
    return false;
  }
  const size_t bytes = rowBytes(view);
  for (int y = 0; y < view.height; ++y) {
    // Row by row, because the kept copy is packed while the view's rows lie bytesPerLine apart.
    if (std::memcmp(view.pixels + y * view.bytesPerLine, &shownPixels_[y * bytes], bytes) != 0) {
      return false;
    }
  }
  // In 8-bit modes a changed palette alters the picture though no pixel byte did: 256 entries of 3
  // bytes are 768. shownDac_ is filled by then, as shownBits_ was 8 too.
  return view.bitsPerPixel != 8 || std::memcmp(view.dac, shownDac_.data(), 768) == 0;
}

void WindowScreen::keepShown(const pc::DisplayView& view) {
  shownWidth_ = view.width;
  shownHeight_ = view.height;
  shownBits_ = view.bitsPerPixel;
  const size_t bytes = rowBytes(view);
  shownPixels_.resize(bytes * static_cast<size_t>(view.height));
  for (int y = 0; y < view.height; ++y) {
    std::memcpy(&shownPixels_[y * bytes], view.pixels + y * view.bytesPerLine, bytes);
  }
  if (view.bitsPerPixel == 8) shownDac_.assign(view.dac, view.dac + 768);
}

void WindowScreen::upload(const pc::DisplayView& view) {
  // The texture is reused while the picture's size stays the same; a change of colour depth alone
  // needs no new one, since its pixels are always 32-bit.
  if (texture_ == nullptr || textureWidth_ != view.width || textureHeight_ != view.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 view.width, view.height);
    textureWidth_ = texture_ != nullptr ? view.width : 0;
    textureHeight_ = texture_ != nullptr ? view.height : 0;
    if (texture_ == nullptr) return;
  }
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &memory, &pitch) != 0) return;
  uint32_t colours[256];
  if (view.bitsPerPixel == 8) pc::dacColours(view.dac, colours);
  for (int y = 0; y < view.height; ++y) {
    // SDL's pitch may exceed width * 4, so each row starts at y * pitch.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + y * pitch);
    pc::displayRowRgb(view, y, colours, row);
  }
  SDL_UnlockTexture(texture_);
}

// False means only that a requested capture was not written; the picture is presented even then.
bool WindowScreen::render(const std::string* capturePath, std::string* captureError) {
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return true;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    // Worked out at every draw from the present output size, which on high-density displays can
    // exceed the window's size.
    const PicturePlace place =
        placePicture(scale_, textureWidth_, textureHeight_, outputWidth, outputHeight);
    const SDL_Rect target = {place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  bool written = true;
  // Must come before SDL_RenderPresent, after which the back buffer's contents are undefined.
  if (capturePath != nullptr) {
    std::vector<uint32_t> pixels(static_cast<size_t>(outputWidth) * outputHeight);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             outputWidth * 4) != 0) {
      if (captureError != nullptr) *captureError = SDL_GetError();
      written = false;
    } else {
      // Drops the alpha byte: 0xFF102030 becomes 0x00102030.
      for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
      written = writeRgbPng(*capturePath, outputWidth, outputHeight, pixels.data(), captureError);
    }
  }
  SDL_RenderPresent(renderer_);
  return written;
}

bool WindowScreen::show(const pc::DisplayView& view, const std::string* capturePath,
                        std::string* captureError) {
  if (renderer_ == nullptr || view.pixels == nullptr) return true;
  if (!sameAsShown(view)) {
    keepShown(view);
    upload(view);
  } else if (capturePath == nullptr) {
    return true;  // nothing new to show: the window keeps what it shows
  }
  return render(capturePath, captureError);
}

void WindowScreen::redraw() {
  if (renderer_ != nullptr) render(nullptr, nullptr);
}

void WindowScreen::setFullscreen(bool on) {
  if (window_ == nullptr || on == fullscreen_) return;
  if (on && !windowManagerHandlesFullscreen(window_)) {
    // Nothing would act on SDL's request: cover the desktop with the window
    // itself, which the X server does at once when no manager intervenes.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    // Position and size are saved before the window is altered, for the way back.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, desktop.x, desktop.y);
    SDL_SetWindowSize(window_, desktop.w, desktop.h);
    SDL_RaiseWindow(window_);
    ownFullscreen_ = true;
  } else if (!on && ownFullscreen_) {
    // ownFullscreen_ picks this branch, so leaving undoes the way full screen was entered, even if
    // a window manager has started since.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    ownFullscreen_ = false;
  } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    // fullscreen_ keeps its old value, so the next toggle tries the same switch again.
    return;
  }
  fullscreen_ = on;
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  redraw();
}

void WindowScreen::toggleFullscreen() { setFullscreen(!fullscreen_); }

}  // namespace host
