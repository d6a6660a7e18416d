#include "host/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/automatic.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "host/console_host.h"
#include "host/options.h"
#include "host/scene_folder.h"
#include "host/signals.h"
#include "host/terminal.h"
#include "host/thumbnail_run.h"
#include "pc/pc.h"
#ifdef TROVAK_WINDOW
#include "host/window_module.h"
#endif

namespace host {
namespace {

ConsoleHost* TheHost = nullptr;

// Memory that runs out in the host before the viewer has installed its own
// handler, or an allocation refused with an exception: the viewer's message
// and status. Writes without allocating.
[[noreturn]] void outOfMemory() {
  static const char kMessage[] = "Out of memory\n";
  writeAll(STDOUT_FILENO, kMessage, sizeof kMessage - 1);
  if (TheHost != nullptr) TheHost->terminate(1);
  restoreTerminal();
  std::exit(1);
}

// A run that could not start: nothing of it is kept, and a signal that came
// meanwhile ends it as the signal would.
int notStarted(const std::string& error) {
  std::fprintf(stderr, "trovak: %s\n", error.c_str());
  if (pendingSignal() != 0) endBySignal(pendingSignal());
  return 2;
}

int run(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!parseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "trovak: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(hostHelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(hostVersionText().c_str(), stdout);
    return 0;
  }
  // The instruction set of the frame's arithmetic, for tests and benchmarks.
  if (const char* simd = std::getenv("TROVAK_SIMD"); simd != nullptr && *simd != '\0') {
    if (!useInstructionSetNamed(simd, error)) {
      std::fprintf(stderr, "trovak: TROVAK_SIMD=%s: %s\n", simd, error.c_str());
      return 2;
    }
  }
  if (options.thumbnailSize > 0) {
    if (!prepareThumbnailRun(options, error)) {
      std::fprintf(stderr, "trovak: %s\n", error.c_str());
      return 2;
    }
  } else {
    enterSceneFolder(options);
  }
  installSignalHandlers();
  std::unique_ptr<ConsoleHost> host;
#ifdef TROVAK_WINDOW
  if (!options.headless && displayNamed() && !openWindowHost(options, host, error)) {
    return notStarted(error);
  }
#endif
  if (!host && !options.windowCaptureDir.empty()) {
    return notStarted("--window-capture needs a window, and none can be opened");
  }
  if (!host) host = std::make_unique<HeadlessHost>(options);
  if (!host->open(error)) return notStarted(error);
  TheHost = host.get();
  pc::installHost(host.get(), options.vbe);
  // Angles on the command line make an automatic run of a known length.
  if (options.positional.size() >= 3) host->expectFrames(kAutomaticFrameLimit);
  host->start();
  setDrawingThreads(options.threads != 0 ? options.threads
                                         : std::max(1u, std::thread::hardware_concurrency()));

  std::vector<std::string> arguments = options.positional;
  for (;;) {
    std::vector<const char*> viewerArguments = {"trovak"};
    for (const std::string& argument : arguments) viewerArguments.push_back(argument.c_str());
    try {
      int status = runViewer(static_cast<int>(viewerArguments.size()), viewerArguments.data());
      pc::terminate(status);
    } catch (const RunAgain& again) {
      // The same command line on the new scene, from a fresh start; with
      // --in-scene-folder in the new scene's folder.
      HostOptions next = options;
      next.positional = arguments;
      if (next.positional.empty()) {
        next.positional.push_back(again.scenePath);
      } else {
        next.positional[0] = again.scenePath;
      }
      next.dosFolder.clear();
      enterSceneFolder(next);
      arguments = next.positional;
      resetProgramState();
      pc::installHost(host.get(), options.vbe);
      host->startAgain(next.dosFolder);
    }
  }
}

}  // namespace

int runTrovak(int argc, char** argv) {
  std::set_new_handler(outOfMemory);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::length_error&) {
    // A container asked for more than it can ever hold.
    outOfMemory();
  }
}

}  // namespace host
