// --record through the recording module (trovak-record.so: the recorder with
// FFmpeg's libraries and libimagequant), loaded only by a run that records.
// The hosts hold a Recording; the module makes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/machine.h"

namespace host {

class Recording {
 public:
  virtual ~Recording() = default;  // an unfinished recording is thrown away

  // A frame put on the display; false with the message when writing fails
  // (after that the recording takes nothing more).
  virtual bool frame(const pc::DisplayView& view, std::string& error) = 0;
  virtual void tone(uint16_t hertz) = 0;
  virtual void delay(uint16_t milliseconds) = 0;
  // Completes the file and gives it its name; false with the message. note
  // tells what the user should know of a recording that succeeded.
  virtual bool finish(std::string& error, std::string& note) = 0;
};

// The module's entry point: checks the extension and the encoders it needs
// and creates the file under a temporary name; nullptr with the message when
// one fails.
using OpenRecordingEntry = Recording*(const std::string& path, int frameRate, std::string& error);
inline constexpr char kOpenRecordingEntry[] = "trovakOpenRecording";

// Loads the module and opens the recording; nullptr with the message when
// the module cannot be loaded or the recording cannot be made.
std::unique_ptr<Recording> openRecording(const std::string& path, int frameRate,
                                         std::string& error);

}  // namespace host
