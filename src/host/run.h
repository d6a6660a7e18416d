// The whole program: host options, the chosen host, the emulated PC, the viewer.
#pragma once

namespace host {

int runTrovak(int argc, char** argv);

}  // namespace host
