// --thumbnail SIZE FILE: a run that draws the scene's first frame for a file
// manager and writes it scaled down, with no window, no sound and no keys
// from anyone.
#pragma once

#include <string>

#include "host/options.h"

namespace host {

// The keys a thumbnail run types: past the two "Press a key..." screens,
// then 3 at the menu, 640 x 480 in 256 colours.
extern const char kThumbnailKeyScript[];

// Makes the options of a thumbnail run: headless, in the scene's folder
// (enterSceneFolder), one drawing thread unless --threads gives more, and
// the shading: 9 (textures) where a textures.dat lies beside the scene,
// else 5 (Gouraud). False with a message when the run cannot be one.
bool prepareThumbnailRun(HostOptions& options, std::string& error);

}  // namespace host
