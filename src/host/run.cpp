#include "host/run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "host/headless_host.h"
#include "host/options.h"
#include "pc/pc.h"
#ifdef TROVAK_WINDOW
#include "host/window_host.h"
#endif

namespace host {

int runTrovak(int argc, char** argv) {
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
  std::unique_ptr<HeadlessHost> host;
#ifdef TROVAK_WINDOW
  if (!options.headless && windowAvailable()) host = std::make_unique<WindowHost>(options);
#endif
  if (!host && !options.windowCaptureDir.empty()) {
    std::fprintf(stderr, "trovak: --window-capture needs a window, and none can be opened\n");
    return 2;
  }
  if (!host) host = std::make_unique<HeadlessHost>(options);
  if (!host->open(error)) {
    std::fprintf(stderr, "trovak: %s\n", error.c_str());
    return 2;
  }
  pc::installHost(host.get(), options.vbe);
  host->start();

  std::vector<const char*> viewerArguments = {"trovak"};
  for (const std::string& argument : options.positional) {
    viewerArguments.push_back(argument.c_str());
  }
  int status = runViewer(static_cast<int>(viewerArguments.size()), viewerArguments.data());
  pc::terminate(status);
}

}  // namespace host
