// --record FILE: every frame put on the display and the speaker's tones,
// written through FFmpeg's libraries in the container the extension names.
//
// The recording keeps its own clock, so that it plays at the pace the run
// showed, paced or not: a frame is shown one refresh after the one before
// it, or later when a delay came between them; a delay (which a headless run
// does not sleep) moves the clock on by its length, so a beep lasts its delay.
// GIF frames last at least 1/50 s: players show shorter ones for 1/10 s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/record/record_encoder.h"
#include "host/record/record_formats.h"
#include "host/record/record_frames.h"
#include "host/record/speaker_track.h"
#include "host/recording_module.h"
#include "pc/machine.h"

struct AVFrame;

namespace host {

class Recorder final : public Recording {
 public:
  // Checks the extension and the encoders it needs, and creates the file
  // under a temporary name; nullptr with the message when one fails.
  static std::unique_ptr<Recorder> open(const std::string& path, int frameRate, std::string& error);
  ~Recorder() override;  // an unfinished recording is thrown away
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  bool frame(const pc::DisplayView& view, std::string& error) override;
  void tone(uint16_t hertz) override;
  void delay(uint16_t milliseconds) override;
  bool finish(std::string& error, std::string& note) override;

 private:
  Recorder(const std::string& path, const RecordFormat& format, int frameRate);
  bool failWrite(std::string& error, const std::string& reason);

  std::string path_;
  std::string temporary_;
  const RecordFormat& format_;
  int frameRate_;
  int ticksPerSecond_;  // the clock: a frame is 1000 ticks, a millisecond frameRate_ ticks
  int64_t frameTicks_;  // the shortest a frame lasts
  RecordEncoder encoder_;
  std::unique_ptr<RecordFrames> frames_;
  AVFrame* held_ = nullptr;  // the newest frame, until the next one gives its duration
  int64_t heldTick_ = 0;
  int64_t now_ = 0;
  bool failed_ = false;
  bool done_ = false;
  SpeakerTrack speaker_;
};

}  // namespace host
