// Screen modes, their constants, the drawing surfaces and page flipping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/drawn_box.h"
#include "display/svga_kit.h"
#include "scene/projection_centre.h"

constexpr int16_t kModeVga = 0x13;           // 320 x 200, 256 colours, FrameBuffer
constexpr int16_t kModeSvga320 = 0x10F;      // 320 x 200, 16 million colours
constexpr int16_t kModeSvga640 = 0x101;      // 640 x 480, 256 colours
constexpr int16_t kModeSvga640True = 0x112;  // 640 x 480, 16 million colours

// The display surface: the mode in force, its screen constants, what frames
// are drawn on and how pages flip. One record, so that everything a frame is
// drawn with can be followed from the mode set to the rasterisers, and reset
// as a whole.
struct DisplaySurface {
  int16_t VideoMode = 0;
  int16_t ScreenCentreX = 0;
  int16_t ScreenCentreY = 0;
  int16_t ScreenMaxX = 0;
  int16_t ScreenMaxY = 0;
  uint8_t* FrameBuffer = nullptr;  // 64,000 bytes in mode 0x13, nullptr otherwise
  uint16_t RowOffsets[480] = {};
  // The bytes from one FrameBuffer row to the next where every row's offset
  // is its row times that many (RowOffsets do not wrap), otherwise 0.
  uint32_t FramePitch = 0;
  int32_t* EdgeTables[4] = {};  // one entry per screen row, while a mode is set
  size_t edgeTableEntries = 0;  // entries in each of the four blocks
  int16_t shownPage = 0;
  int16_t drawPage = 1;
  SvgaSurface SvgaDraw = {};  // the kit's draw page in the SuperVGA modes
  // Mode 0x13: what the FrameBuffer holds besides colour 0 since it was last
  // cleared, and the rows of video memory that may hold anything else.
  DrawnBox frameDrawn;
  DrawnBox screenHeld;

  // What FrameBuffer and EdgeTables point into.
  std::unique_ptr<uint8_t[]> frameBufferStorage;
  std::vector<int32_t> edgeTableStorage[4];
};

extern DisplaySurface Display;

// The screen centre of the mode in force, about which the camera projects.
inline ProjectionCentre screenCentre() { return {Display.ScreenCentreX, Display.ScreenCentreY}; }

// The row of the kit's draw page, for y on the screen.
inline uint8_t* svgaDrawRow(int16_t y) {
  return Display.SvgaDraw.drawBase + y * Display.SvgaDraw.bytesPerLine;
}

// Columns x0 to x1 of rows y0 to y1, all on the screen, are drawn on the
// surface in use (the FrameBuffer or the kit's draw page): every drawing
// operation says so, so that clearFrame and showFrame can leave the rest.
void markDrawn(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

int16_t chooseVideoMode();
void prepareDisplay(int16_t mode);
void setVideoMode(int16_t mode);
void restoreVideoMode();
void clearFrame(uint8_t* buffer);
void showFrame(uint8_t* buffer);
void biosSetVideoMode(uint8_t mode);
void clearFrameBuffer(uint8_t* buffer);
void copyFrameBufferToScreen(const uint8_t* buffer);

// Back to the state at program start (tests): the surface and the kit.
void resetDisplayState();
