// The containers a run can be recorded to, chosen by the file's extension.
#pragma once

#include <string>

namespace host {

// How the frames go into the container.
enum class RecordFamily {
  Video,  // scaled up by a whole factor, converted to YUV 4:2:0, lossy
  Gif,    // one palette image a frame, its own palette, lossless
  Apng,   // 8-bit RGB, lossless
};

struct RecordFormat {
  const char* extension;  // lower case, with the dot
  const char* muxer;      // libavformat's name for the container
  RecordFamily family;
  const char* videoEncoder;  // libavcodec's name for the encoder
  const char* audioEncoder;  // for the speaker's track; nullptr when the container has none
  // The container keeps the shown size in whole pixels, not as an aspect
  // (WebM): the encoded height is then a multiple of 3, so that the width
  // shown at 4:3 is a whole number of pixels.
  bool displaySizeInPixels = false;
};

// The format for the path's extension (in any case), or nullptr.
const RecordFormat* recordFormatFor(const std::string& path);
// "a, b, c or d": the extensions, for messages.
std::string recordExtensions();

}  // namespace host
