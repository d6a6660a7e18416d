// Frames for a recording's encoder from what the display shows.
#pragma once

#include <cstdint>
#include <vector>

#include "host/record/record_formats.h"
#include "pc/machine.h"

struct AVFrame;
struct SwsContext;

namespace host {

class RecordFrames {
 public:
  // For a recording in this format whose first frame is width x height.
  RecordFrames(const RecordFormat& format, int width, int height);
  ~RecordFrames();
  RecordFrames(const RecordFrames&) = delete;
  RecordFrames& operator=(const RecordFrames&) = delete;

  // The encoded picture: the display scaled up by a whole factor to at
  // least 640 pixels across in the video family (even sizes, for 4:2:0),
  // and where the container keeps the shown size in whole pixels, its rows
  // repeated to the height of square pixels at 4:3; the display's own size
  // in the other families.
  int encodedWidth() const { return width_ * factor_; }
  int encodedHeight() const { return encodedHeight_; }
  // The sample aspect that shows the encoded picture at 4:3, as a monitor did.
  void sampleAspect(int& numerator, int& denominator) const;
  int pixelFormat() const;  // an AVPixelFormat

  // A new frame of the view, or nullptr when memory runs out. A view of
  // another size than the first is placed at the top left, cut to the
  // first size or filled out with black.
  AVFrame* convert(const pc::DisplayView& view);
  // Frames in the 16-million-colour modes with more than 256 colours, which
  // a GIF can only hold through a quantised palette.
  int quantisedFrames() const { return quantisedFrames_; }

 private:
  void fillRgb(const pc::DisplayView& view);
  bool fillVideo(AVFrame* frame);
  void fillPalette(AVFrame* frame, const pc::DisplayView& view);
  void fillRgb24(AVFrame* frame) const;

  RecordFamily family_;
  int width_;
  int height_;
  int factor_ = 1;
  int encodedHeight_ = 0;
  std::vector<uint32_t> rgb_;     // the view at the first size, 0xRRGGBB
  std::vector<uint32_t> scaled_;  // the video family: rgb_ scaled up by factor_
  SwsContext* sws_ = nullptr;
  int quantisedFrames_ = 0;
};

}  // namespace host
