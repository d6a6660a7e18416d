// The host options that come before the viewer's own command line.
#pragma once

#include <string>
#include <vector>

#include "host/window/screen_scaling.h"
#include "pc/machine.h"

namespace host {

// The refresh rate of the emulated monitor: the window's pacing and a
// recording's frame rate unless --fps gives another.
constexpr int kDefaultRefreshRate = 70;

struct HostOptions {
  bool headless = false;
  std::string keysFile;
  std::string captureDir;
  std::string windowCaptureDir;
  std::string screenshotsDir;  // F12's folder; "pictures": the desktop's; empty: the start folder
  std::string traceFile;
  std::string recordFile;
  int fps = -1;  // -1: the host's default (headless 0, window 70)
  bool stats = false;
  unsigned threads = 0;     // 0: the machine's cores
  bool fullscreen = false;  // the window starts full screen
  bool closeAtEnd = false;  // the window closes when the program ends
  // The emulated PC's current folder is the scene file's folder, where the
  // viewer finds the files beside the scene (enterSceneFolder sets dosFolder).
  bool inSceneFolder = false;
  // The host folder that names without a folder are found in; empty: the
  // folder trovak was started in. Host outputs never use it.
  std::string dosFolder;
  // --thumbnail SIZE FILE: the first frame, scaled to fit SIZE pixels, as a
  // PNG; 0: no thumbnail run.
  int thumbnailSize = 0;
  std::string thumbnailFile;
  ScaleMode scale = ScaleMode::Aspect;
  pc::VbeConfig vbe;
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;  // the viewer's arguments, program name excluded
};

// Reads the options from argv[1] on. False with a message for stderr when an
// option is unknown or its value is missing or malformed.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// The --help text.
std::string hostHelpText();
// The --version text.
std::string hostVersionText();

}  // namespace host
