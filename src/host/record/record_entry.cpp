// The recording module's entry point.
#include <string_view>
#include <type_traits>

#include "host/record/recorder.h"
#include "host/recording_module.h"

extern "C" host::Recording* trovakOpenRecording(const std::string& path, int frameRate,
                                                std::string& error) {
  return host::Recorder::open(path, frameRate, error).release();
}

// The name and the type the program looks the entry point up by.
static_assert(std::string_view(host::kOpenRecordingEntry) == "trovakOpenRecording");
static_assert(std::is_same_v<decltype(trovakOpenRecording), host::OpenRecordingEntry>);
