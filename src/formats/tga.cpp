#include "formats/tga.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "pc/pc.h"

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr uint8_t kColourMappedImage = 1;

uint16_t little16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

TgaHeader decodeHeader(const uint8_t* raw) {
  TgaHeader header;
  header.idLength = raw[0];
  header.colourMapType = raw[1];
  header.imageType = raw[2];
  header.colourMapFirst = little16(raw + 3);
  header.colourMapLength = little16(raw + 5);
  header.colourMapEntrySize = raw[7];
  header.xOrigin = little16(raw + 8);
  header.yOrigin = little16(raw + 10);
  header.width = little16(raw + 12);
  header.height = little16(raw + 14);
  header.pixelDepth = raw[16];
  header.imageDescriptor = raw[17];
  return header;
}

// Reads exactly count bytes into destination; false when the file ends first.
bool readExactly(pc::DosFile& file, uint8_t* destination, size_t count) {
  return count == 0 || file.read(destination, count) == count;
}

}  // namespace

int readTga(const char* fileName, TextureImage& image) {
  std::unique_ptr<pc::DosFile> file = pc::dosOpen(fileName, true);
  if (!file) return -1;

  uint8_t raw[kHeaderBytes];
  if (!readExactly(*file, raw, kHeaderBytes)) return -1;
  image.header = decodeHeader(raw);
  const TgaHeader& header = image.header;
  if (header.imageType != kColourMappedImage) return -1;
  if (header.pixelDepth != 8) return -1;
  if (header.colourMapEntrySize != 24) return -1;

  image.imageId.assign(header.idLength, 0);
  if (!readExactly(*file, image.imageId.data(), image.imageId.size())) return -1;

  // The colour map as the header describes it: each entry lands at its own
  // index; indices the map does not reach stay black, entries past 255 are
  // dropped. Each entry is stored blue, green, red in the file.
  std::vector<uint8_t> map(size_t{header.colourMapLength} * 3);
  if (!readExactly(*file, map.data(), map.size())) return -1;
  std::memset(image.palette, 0, sizeof image.palette);
  for (size_t entry = 0; entry < header.colourMapLength; ++entry) {
    const size_t index = header.colourMapFirst + entry;
    if (index > 255) break;
    image.palette[index][0] = static_cast<uint8_t>(map[entry * 3 + 2] >> 2);
    image.palette[index][1] = static_cast<uint8_t>(map[entry * 3 + 1] >> 2);
    image.palette[index][2] = static_cast<uint8_t>(map[entry * 3] >> 2);
  }

  // A file too short for its pixels is refused before anything is allocated
  // for them.
  const size_t pixelCount = size_t{header.width} * header.height;
  const size_t pixelsStart = kHeaderBytes + image.imageId.size() + map.size();
  if (file->size() < pixelsStart || file->size() - pixelsStart < pixelCount) return -1;
  try {
    image.pixels.assign(pixelCount, 0);
  } catch (const std::bad_alloc&) {
    image.imageId.clear();
    return -1;
  }
  if (!readExactly(*file, image.pixels.data(), pixelCount)) return -1;
  return 0;
}
