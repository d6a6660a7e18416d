// The window as a monitor: one SDL window for the whole run, showing each
// picture the display gives at 4:3 (aspect or whole multiples) with black
// borders, and full screen with or without a window manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/window/screen_scaling.h"
#include "pc/machine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class WindowScreen {
 public:
  explicit WindowScreen(ScaleMode scale) : scale_(scale) {}
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Opens the window, centred, at a 4:3 size that suits the desktop; false
  // with SDL's reason when it cannot.
  bool open(bool fullscreen, std::string& error);
  void close();
  bool isOpen() const { return renderer_ != nullptr; }
  uint32_t windowId() const;

  // Shows the picture. One the same as the picture shown is neither uploaded
  // nor presented again, unless capturePath asks for what the window shows
  // to be written there as a PNG; false with the reason in captureError when
  // that cannot be written.
  bool show(const pc::DisplayView& view, const std::string* capturePath = nullptr,
            std::string* captureError = nullptr);
  // Draws the shown picture again for the window's present size.
  void redraw();
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  void setTitle(const char* title);

 private:
  bool sameAsShown(const pc::DisplayView& view) const;
  void keepShown(const pc::DisplayView& view);
  void upload(const pc::DisplayView& view);
  bool render(const std::string* capturePath, std::string* captureError);
  void setFullscreen(bool on);

  ScaleMode scale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool fullscreen_ = false;
  bool ownFullscreen_ = false;  // full screen by covering the desktop, with no window manager
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
  // The picture shown, to tell an unchanged one: its layout, pixel rows and
  // (8-bit modes) the DAC.
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  int shownBits_ = 0;
  std::vector<uint8_t> shownPixels_;
  std::vector<uint8_t> shownDac_;
};

}  // namespace host
