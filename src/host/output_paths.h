// Outputs that would overwrite what the run reads: the trace, the recording
// and the thumbnail must not be one of its input files, and the capture folders must
// not hold one.
#pragma once

#include <string>

#include "host/options.h"

namespace host {

// Before anything is opened for writing, against the inputs known from the
// start: the key script, the scene file, and textures.dat and phong.pal, which
// the viewer opens by those names (in the emulated PC's current folder). False with a message
// naming both when an output is one of them.
bool checkOutputPaths(const HostOptions& options, std::string& error);

// The same for a file the viewer opens later by a name it read (an image named
// in textures.dat, the LiteTable file): false with a message when it is an
// output of the run.
bool checkReadAgainstOutputs(const HostOptions& options, const std::string& dosName,
                             std::string& error);

}  // namespace host
