// A recording's speaker track, added once the run is over: whether the run
// beeps is known only at its end, and a container declares its tracks first.
#pragma once

#include <cstdint>
#include <string>

#include "host/record/record_formats.h"
#include "host/record/speaker_track.h"

namespace host {

// Writes outputPath: the picture track of the finished file at videoPath,
// copied, and the speaker's samples up to endTick encoded with the format's
// audio encoder. False with the reason.
bool muxWithSpeaker(const RecordFormat& format, const std::string& videoPath,
                    const std::string& outputPath, const SpeakerTrack& speaker, int64_t endTick,
                    int ticksPerSecond, std::string& error);

}  // namespace host
