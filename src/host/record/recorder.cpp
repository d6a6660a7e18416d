/*
 * Records a run's frames and tones against a tick clock of its own. A frame is held until the next
 * one, or the finish, shows how long it lasted, and only then goes to the encoder; tones are just
 * noted with their tick. Finishing writes the last frame, adds the sound in a second pass when
 * there was any and the format has an audio encoder, and moves the temporary file to its real
 * name. An error in writing a frame ends the recording and is told once.
 */
#include "host/record/recorder.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/files.h"
#include "host/record/record_speaker_mux.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace host {
namespace {

constexpr int64_t kTicksPerFrame = 1000;
// GIF delays are whole hundredths of a second, and players (browsers,
// FFmpeg) show a delay under two hundredths as a tenth.
constexpr int kGifFastestRate = 50;

}  // namespace

// Counting 1000 ticks a frame makes frames and milliseconds both whole: at 60 frames a second the
// clock has 60000 ticks a second and a millisecond is 60. A GIF at that rate holds a frame for at
// least 60000 / 50 = 1200 ticks, the other families for 1000.
Recorder::Recorder(const std::string& path, const RecordFormat& format, int frameRate)
    : path_(path),
      temporary_(temporaryPathFor(path)),
      format_(format),
      frameRate_(frameRate),
      ticksPerSecond_(frameRate * static_cast<int>(kTicksPerFrame)),
      frameTicks_(format.family == RecordFamily::Gif && frameRate > kGifFastestRate
                      ? ticksPerSecond_ / kGifFastestRate
                      : kTicksPerFrame) {}

Recorder::~Recorder() {
  av_frame_free(&held_);
  // After finish the files are already dealt with; before it, the encoder is closed first and its
  // file removed after.
  if (!done_) {
    encoder_.close();
    discardTemporary(temporary_);
  }
}

std::unique_ptr<Recorder> Recorder::open(const std::string& path, int frameRate,
                                         std::string& error) {
  av_log_set_level(AV_LOG_QUIET);  // failures are told in one line of trovak's own
  const RecordFormat* format = recordFormatFor(path);
  if (format == nullptr) {
    error = "cannot record to " + path + ": the extension names no kind of recording (" +
            recordExtensions() + ")";
    return nullptr;
  }
  for (const char* encoder : {format->videoEncoder, format->audioEncoder}) {
    if (encoder != nullptr && avcodec_find_encoder_by_name(encoder) == nullptr) {
      error = "cannot record to " + path + ": this FFmpeg build has no " + encoder + " encoder";
      return nullptr;
    }
  }
  struct stat info;
  // Found now rather than after the run, when the finished file could not take the folder's place.
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = "cannot write the recording " + path + ": it is a folder";
    return nullptr;
  }
  std::unique_ptr<Recorder> recorder(new Recorder(path, *format, frameRate));
  std::string reason;
  // Noted before it exists, so that a run ended by a fault removes it too.
  noteTemporary(recorder->temporary_);
  if (!recorder->encoder_.open(*format, recorder->temporary_, reason)) {
    error = "cannot write the recording " + path + ": " + reason;
    return nullptr;
  }
  return recorder;
}

bool Recorder::failWrite(std::string& error, const std::string& reason) {
  failed_ = true;
  av_frame_free(&held_);
  error = "cannot write the recording " + path_ + ": " + reason;
  return false;
}

bool Recorder::frame(const pc::DisplayView& view, std::string& error) {
  if (failed_ || done_) return true;
  std::string reason;
  if (frames_ == nullptr) {
    frames_ = std::make_unique<RecordFrames>(format_, view.width, view.height);
    if (!encoder_.start(*frames_, ticksPerSecond_, frameRate_, reason)) {
      return failWrite(error, reason);
    }
  } else {
    // With the last frame at 0, 60 frames a second and a minimum of 1000 ticks, a delay of 10 ms
    // (600 ticks) disappears into that minimum, while one of 100 ms puts this frame at 6000.
    now_ = std::max(now_, heldTick_ + frameTicks_);
  }
  AVFrame* converted = frames_->convert(view);
  if (converted == nullptr) return failWrite(error, "out of memory");
  if (held_ != nullptr) {
    AVFrame* previous = held_;
    // Cleared before the write takes the frame over, so that failWrite does not free it too.
    held_ = nullptr;
    if (!encoder_.write(previous, heldTick_, now_ - heldTick_, reason)) {
      av_frame_free(&converted);
      return failWrite(error, reason);
    }
  }
  held_ = converted;
  heldTick_ = now_;
  return true;
}

void Recorder::tone(uint16_t hertz) { speaker_.change(now_, hertz); }

// 250 ms at 60 frames a second is 15000 of the second's 60000 ticks.
void Recorder::delay(uint16_t milliseconds) { now_ += int64_t{milliseconds} * frameRate_; }

bool Recorder::finish(std::string& error, std::string& note) {
  if (done_) return true;
  // Set before anything can fail: the destructor then removes nothing, so the paths below discard
  // their own files.
  done_ = true;
  if (failed_) {
    encoder_.close();
    discardTemporary(temporary_);
    return true;  // already told
  }
  if (frames_ == nullptr) {
    encoder_.close();
    discardTemporary(temporary_);
    note = "no frame was shown; " + path_ + " was not written";
    return true;
  }
  std::string reason;
  // The last frame has no successor, so it lasts to the end of any delays after it, but no less
  // than the minimum.
  int64_t end = std::max(now_, heldTick_ + frameTicks_);
  AVFrame* last = held_;
  held_ = nullptr;
  bool ok = encoder_.write(last, heldTick_, end - heldTick_, reason) && encoder_.finish(reason);
  std::string written = temporary_;
  if (ok && format_.audioEncoder != nullptr && speaker_.beeped()) {
    std::string withSpeaker = temporary_ + "-speaker";
    noteTemporary(withSpeaker);
    ok = muxWithSpeaker(format_, temporary_, withSpeaker, speaker_, end, ticksPerSecond_, reason);
    // The speaker pass read this file and wrote another, so it goes whether or not that worked.
    discardTemporary(temporary_);
    written = withSpeaker;
    if (!ok) discardTemporary(withSpeaker);
  }
  if (ok) ok = commitTemporary(written, path_, reason);
  if (!ok) {
    encoder_.close();
    discardTemporary(written);
    error = "cannot write the recording " + path_ + ": " + reason;
    return false;
  }
  if (frames_->quantisedFrames() > 0) {
    note = std::to_string(frames_->quantisedFrames()) + " frames had more than 256 colours; " +
           path_ + " holds them through a palette of 256 (.apng keeps every colour)";
  } else if (frameTicks_ != kTicksPerFrame) {
    note = "GIF frames last 1/" + std::to_string(kGifFastestRate) + " s at least: " + path_ +
           " plays at " + std::to_string(kGifFastestRate) + " frames a second, not " +
           std::to_string(frameRate_) + " (--fps " + std::to_string(kGifFastestRate) +
           " or .apng keep the pace)";
  }
  return true;
}

}  // namespace host
