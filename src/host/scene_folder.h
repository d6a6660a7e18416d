// --in-scene-folder: the emulated PC starts in the folder of the scene file,
// as a DOS user would have changed into it before running the viewer.
#pragma once

#include "host/options.h"

namespace host {

// With options.inSceneFolder, sets options.dosFolder to the folder that holds
// the scene file (options.positional[0]) and gives the viewer the scene's
// name inside that folder, so that its messages name it as a run started
// there would. A scene file that cannot be found is left as given (the
// viewer names it so when it cannot open it), and so is the current folder.
void enterSceneFolder(HostOptions& options);

}  // namespace host
