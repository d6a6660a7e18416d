#include "host/record/record_frames.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "host/record/record_palette.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace host {
namespace {

// Single pixels survive 4:2:0 chroma when each becomes a block of at least
// two by two: frames narrower than this are scaled up.
constexpr int kVideoMinimumWidth = 640;

AVFrame* newFrame(int format, int width, int height) {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) return nullptr;
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  return frame;
}

}  // namespace

RecordFrames::RecordFrames(const RecordFormat& format, int width, int height)
    : family_(format.family), width_(width), height_(height) {
  rgb_.assign(static_cast<size_t>(width) * height, 0);
  encodedHeight_ = height_;
  if (family_ == RecordFamily::Video) {
    while (width_ * factor_ < kVideoMinimumWidth || (width_ * factor_) % 2 != 0 ||
           (height_ * factor_) % 2 != 0) {
      ++factor_;
    }
    encodedHeight_ = height_ * factor_;
    // A container that keeps the shown size in whole pixels cannot show
    // 640 x 400 at 4:3 (533.3 x 400): there the rows are repeated to the
    // height of square pixels at 4:3, 320 x 200 becoming 640 x 480.
    const int squareHeight = encodedWidth() * 3 / 4;
    if (format.displaySizeInPixels && (encodedWidth() * 3) % 4 == 0 && squareHeight % 2 == 0 &&
        squareHeight > encodedHeight_) {
      encodedHeight_ = squareHeight;
    }
    scaled_.assign(static_cast<size_t>(encodedWidth()) * encodedHeight(), 0);
    // The same size in and out: only the colour conversion, BT.601 limited
    // range (libswscale's default), as the stream is tagged.
    sws_ =
        sws_getContext(encodedWidth(), encodedHeight(), AV_PIX_FMT_BGR0, encodedWidth(),
                       encodedHeight(), AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  }
}

RecordFrames::~RecordFrames() { sws_freeContext(sws_); }

void RecordFrames::sampleAspect(int& numerator, int& denominator) const {
  numerator = 4 * encodedHeight();
  denominator = 3 * encodedWidth();
  int common = std::gcd(numerator, denominator);
  numerator /= common;
  denominator /= common;
}

int RecordFrames::pixelFormat() const {
  switch (family_) {
    case RecordFamily::Video:
      return AV_PIX_FMT_YUV420P;
    case RecordFamily::Gif:
      return AV_PIX_FMT_PAL8;
    case RecordFamily::Apng:
      break;
  }
  return AV_PIX_FMT_RGB24;
}

void RecordFrames::fillRgb(const pc::DisplayView& view) {
  uint32_t colours[256];
  if (view.bitsPerPixel == 8) pc::dacColours(view.dac, colours);
  bool sameSize = view.width == width_ && view.height == height_;
  std::vector<uint32_t> row(sameSize ? 0 : static_cast<size_t>(std::max(view.width, 0)));
  if (!sameSize) std::fill(rgb_.begin(), rgb_.end(), 0);
  int rows = std::min(view.height, height_);
  int columns = std::min(view.width, width_);
  for (int y = 0; y < rows; ++y) {
    uint32_t* target = rgb_.data() + static_cast<size_t>(y) * width_;
    if (sameSize) {
      pc::displayRowRgb(view, y, colours, target);
    } else {
      pc::displayRowRgb(view, y, colours, row.data());
      std::copy(row.begin(), row.begin() + columns, target);
    }
  }
}

bool RecordFrames::fillVideo(AVFrame* frame) {
  if (sws_ == nullptr) return false;
  const int scaledWidth = encodedWidth();
  const int scaledHeight = encodedHeight();
  // Each encoded row shows the display row nearest to its middle: whole
  // blocks of factor_ rows, or rows of two and three where the height is
  // not a whole multiple.
  int previous = -1;
  for (int row = 0; row < scaledHeight; ++row) {
    const int y = static_cast<int>((int64_t{2} * row + 1) * height_ / (int64_t{2} * scaledHeight));
    uint32_t* target = scaled_.data() + static_cast<size_t>(row) * scaledWidth;
    if (y == previous) {
      std::memcpy(target, target - scaledWidth, sizeof(uint32_t) * scaledWidth);
      continue;
    }
    const uint32_t* source = rgb_.data() + static_cast<size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) std::fill_n(target + x * factor_, factor_, source[x]);
    previous = y;
  }
  // 0x00RRGGBB in memory on a little-endian machine: B, G, R, unused.
  const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(scaled_.data())};
  const int strides[1] = {scaledWidth * 4};
  return sws_scale(sws_, planes, strides, 0, encodedHeight(), frame->data, frame->linesize) > 0;
}

void RecordFrames::fillPalette(AVFrame* frame, const pc::DisplayView& view) {
  uint32_t palette[256];
  auto* framePalette = reinterpret_cast<uint32_t*>(frame->data[1]);
  if (view.bitsPerPixel == 8 && view.width == width_ && view.height == height_) {
    // The DAC in force is the frame's own palette, each colour listed once:
    // libavcodec's GIF encoder turns the pixels of a second entry of the
    // same colour into pixels of entry 0.
    uint32_t colours[256];
    uint8_t first[256];
    pc::dacColours(view.dac, colours);
    exactPalette(colours, 256, first, palette);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* source = view.pixels + y * view.bytesPerLine;
      uint8_t* target = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
      for (int x = 0; x < width_; ++x) target[x] = first[source[x]];
    }
  } else {
    fillRgb(view);
    std::vector<uint8_t> indices(rgb_.size());
    if (!exactPalette(rgb_.data(), rgb_.size(), indices.data(), palette)) {
      ++quantisedFrames_;
      if (!quantisedPalette(rgb_.data(), width_, height_, indices.data(), palette)) {
        std::fill(indices.begin(), indices.end(), 0);
        std::fill_n(palette, 256, 0);
      }
    }
    for (int y = 0; y < height_; ++y) {
      std::memcpy(frame->data[0] + static_cast<size_t>(y) * frame->linesize[0],
                  indices.data() + static_cast<size_t>(y) * width_, width_);
    }
  }
  for (int i = 0; i < 256; ++i) framePalette[i] = 0xFF000000u | palette[i];
}

void RecordFrames::fillRgb24(AVFrame* frame) const {
  for (int y = 0; y < height_; ++y) {
    const uint32_t* source = rgb_.data() + static_cast<size_t>(y) * width_;
    uint8_t* target = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
    for (int x = 0; x < width_; ++x) {
      target[x * 3] = static_cast<uint8_t>(source[x] >> 16);
      target[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
      target[x * 3 + 2] = static_cast<uint8_t>(source[x]);
    }
  }
}

AVFrame* RecordFrames::convert(const pc::DisplayView& view) {
  AVFrame* frame = newFrame(pixelFormat(), encodedWidth(), encodedHeight());
  if (frame == nullptr) return nullptr;
  bool ok = true;
  switch (family_) {
    case RecordFamily::Video:
      fillRgb(view);
      ok = fillVideo(frame);
      break;
    case RecordFamily::Gif:
      fillPalette(frame, view);
      break;
    case RecordFamily::Apng:
      fillRgb(view);
      fillRgb24(frame);
      break;
  }
  if (!ok) av_frame_free(&frame);
  return frame;
}

}  // namespace host
