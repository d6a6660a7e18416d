// The picture track of a recording: one encoder and the container around it,
// written to one file through libavformat and libavcodec.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "host/record/record_formats.h"
#include "host/record/record_frames.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;

namespace host {

// "reason" for one of libav*'s error codes.
std::string avErrorText(int code);

class RecordEncoder {
 public:
  RecordEncoder() = default;
  ~RecordEncoder();
  RecordEncoder(const RecordEncoder&) = delete;
  RecordEncoder& operator=(const RecordEncoder&) = delete;

  // Creates the file at path for the format (given explicitly: the path's
  // own extension may be a temporary one); false with the reason.
  bool open(const RecordFormat& format, const std::string& path, std::string& error);
  // The stream for frames as the converter makes them, timed in ticks of
  // 1 / ticksPerSecond at a nominal frameRate; false with the reason.
  bool start(const RecordFrames& frames, int ticksPerSecond, int frameRate, std::string& error);
  bool started() const { return stream_ != nullptr; }
  // Encodes the frame (and frees it), shown from pts for duration ticks.
  bool write(AVFrame* frame, int64_t pts, int64_t duration, std::string& error);
  // Drains the encoder and completes the file; false with the reason.
  bool finish(std::string& error);
  // Closes the file as it is (to be thrown away).
  void close();

 private:
  bool drain(std::string& error);

  const RecordFormat* format_ = nullptr;
  AVFormatContext* container_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  bool headerWritten_ = false;            // and the trailer not yet
  std::map<int64_t, int64_t> durations_;  // by pts, until the frame's packet comes out
};

}  // namespace host
