// PNG files: captures, screenshots and the tests that read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace host {

// The writers give the file its name only once it is complete (see
// host/output_file.h); false with the reason in error when given.

// The shown picture: 8-bit modes as a palette image through the DAC, the
// others as RGB.
bool writeDisplayPng(const std::string& path, const pc::DisplayView& view,
                     std::string* error = nullptr);

// An 8-bit palette image: indices row after row, palette of 256 8-bit RGB triples.
bool writePalettePng(const std::string& path, int width, int height, const uint8_t* indices,
                     size_t bytesPerLine, const uint8_t* palette, std::string* error = nullptr);
// An RGB image from 0xRRGGBB values row after row.
bool writeRgbPng(const std::string& path, int width, int height, const uint32_t* pixels,
                 std::string* error = nullptr);

struct PngImage {
  int width = 0;
  int height = 0;
  bool paletted = false;
  std::vector<uint8_t> indices;  // paletted images: one index a pixel
  std::vector<uint8_t> palette;  // paletted images: RGB triples
  std::vector<uint32_t> pixels;  // every image: 0xRRGGBB a pixel
};

// Reads a PNG; false when it cannot be read.
bool readPng(const std::string& path, PngImage& image);

}  // namespace host
