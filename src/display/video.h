// Screen modes, their constants, the drawing surfaces and page flipping.
#pragma once

#include <cstdint>
#include <vector>

struct Face;
struct TextureImage;

constexpr int16_t kModeVga = 0x13;           // 320 x 200, 256 colours, FrameBuffer
constexpr int16_t kModeSvga320 = 0x10F;      // 320 x 200, 16 million colours
constexpr int16_t kModeSvga640 = 0x101;      // 640 x 480, 256 colours
constexpr int16_t kModeSvga640True = 0x112;  // 640 x 480, 16 million colours

using TexturedTriangleFunction = void (*)(const Face& face, const TextureImage& texture,
                                          int32_t level);

extern int16_t VideoMode;
extern int16_t ScreenCentreX;
extern int16_t ScreenCentreY;
extern int16_t ScreenMaxX;
extern int16_t ScreenMaxY;
extern uint8_t* FrameBuffer;  // 64,000 bytes in mode 0x13, nullptr otherwise
extern uint16_t RowOffsets[480];
extern int32_t* EdgeTables[4];  // one entry per screen row
extern TexturedTriangleFunction TexturedTriangleRoutine;
extern int16_t shownPage;
extern int16_t drawPage;

int16_t chooseVideoMode();
void prepareDisplay(int16_t mode);
void setVideoMode(int16_t mode);
void restoreVideoMode();
void clearFrame(uint8_t* buffer);
void showFrame(uint8_t* buffer);
void biosSetVideoMode(uint8_t mode);
void clearFrameBuffer(uint8_t* buffer);
void copyFrameBufferToScreen(const uint8_t* buffer);

// Back to the state at program start (tests).
void resetDisplayState();
