// Uncompressed colour-mapped 8-bit TGA images with 24-bit colour maps.
#pragma once

#include <cstdint>
#include <vector>

struct TgaHeader {
  uint8_t idLength;
  uint8_t colourMapType;
  uint8_t imageType;
  uint16_t colourMapFirst;
  uint16_t colourMapLength;
  uint8_t colourMapEntrySize;
  uint16_t xOrigin;
  uint16_t yOrigin;
  uint16_t width;
  uint16_t height;
  uint8_t pixelDepth;
  uint8_t imageDescriptor;
};

struct TextureImage {
  TgaHeader header;
  std::vector<uint8_t> imageId;  // empty when the ID length is 0
  std::vector<uint8_t> pixels;   // width x height palette indices, rows in file order
  uint8_t palette[256][3];       // red, green, blue, each 0 to 63
};

// 0 when the image was read, -1 otherwise; prints nothing.
int readTga(const char* fileName, TextureImage& image);
