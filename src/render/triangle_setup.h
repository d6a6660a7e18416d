// The set-up of several flat or Gouraud triangles at once in vector lanes:
// what the lanes give for each triangle, and the routines that fill it in,
// with vectors as wide as the instruction set in force allows (the results do
// not depend on the width).
#pragma once

#include <cstdint>

namespace raster::setup {

constexpr int kLanes = 16;    // triangles set up at once
constexpr int kRows = 16;     // the most rows of a triangle whose spans are set up
constexpr int kRowGroup = 4;  // rows are set up and written four at a time

// The union of boxes of the screen; x0 > x1 when there is none.
struct Box {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  // markDrawn of the union, when there is one: the boxes marked one at a
  // time leave the same drawn box.
  void mark() const;
};

// What the lanes give for each triangle: whether it is marked and drawn at
// all, whether its spans were set up here, and for each of its rows from A's
// the row, the first column and the number of bytes (none for a row off the
// screen, below C or of no width).
// start: the row's first byte from the screen's, row * pitch + left, where a
// pitch was given (0 for a row without bytes).
struct FlatSetUp {
  int32_t shown[kLanes];
  int32_t fast[kLanes];
  int32_t rows[kLanes];  // the rows to write, a multiple of kRowGroup
  int32_t row[kRows][kLanes];
  int32_t left[kRows][kLanes];
  int32_t bytes[kRows][kLanes];
  uint32_t start[kRows][kLanes];
  Box box;  // the union of the marked boxes
};

// What the lanes give for each triangle: whether it is marked and drawn at
// all, whether its spans were set up here, and for each of its rows from A's
// the row, the first column, the number of bytes (none for a row off the
// screen, below C or of no width), the 16-bit accumulator and its increment,
// and the pixels at the second and third of the span's bytes (or its last,
// when it is shorter); start as for flat triangles.
struct GouraudSetUp {
  int32_t shown[kLanes];
  int32_t fast[kLanes];
  int32_t rows[kLanes];  // the rows to write, a multiple of kRowGroup
  int32_t row[kRows][kLanes];
  int32_t left[kRows][kLanes];
  int32_t bytes[kRows][kLanes];
  int32_t accumulator[kRows][kLanes];
  int32_t increment[kRows][kLanes];
  int32_t second[kRows][kLanes];
  int32_t third[kRows][kLanes];
  uint32_t start[kRows][kLanes];
  Box box;  // the union of the marked boxes
};

// The first count lanes of corners (three arrays of kLanes values: A, B and
// C, each its column in the low 16 bits and its row in the high 16; the
// lanes beyond count rejected), on a screen of
// columns 0 to maxX and rows 0 to maxY; inclusive: spans of columns left to
// right inclusive (the kit's draw page of one byte a pixel), otherwise left
// to right - 1 (the FrameBuffer); pitch: the bytes from one row to the next
// for the spans' starts (0: none wanted).
void flat(const uint32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
          uint32_t pitch, FlatSetUp& out);
// Where the instruction set in force has byte-masked stores: writes the spans
// of the first count triangles that flat (given a pitch) set up, each from
// base + start in the low byte of its colour, one triangle after another;
// those shown and not set up through other(context, i) at their place; and
// gives true. Otherwise writes nothing and gives false.
using OtherTriangle = void (*)(void* context, int i);
bool writeFlat(const FlatSetUp& s, const int32_t* colours, int count, uint8_t* base,
               OtherTriangle other, void* context);

// The same for Gouraud triangles: nine arrays of 32-bit values, the column,
// row and shade of A, B and C.
void gouraud(const int32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
             uint32_t pitch, GouraudSetUp& out);
// writeFlat's counterpart for the Gouraud triangles gouraud set up.
bool writeGouraud(const GouraudSetUp& s, int count, uint8_t* base, OtherTriangle other,
                  void* context);

}  // namespace raster::setup
