// trovak in a page: the page writes the files into the current folder and
// calls main with the command line, host options first, exactly as typed
// after "trovak" in a shell.
#include <string>
#include <vector>

#include "app/startup.h"
#include "host/options.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "pc/pc.h"

namespace {

[[noreturn]] void endWithMessage(int stream, const std::string& text, int status) {
  host::page::write(stream, text.data(), text.size());
  host::page::end(status);
}

}  // namespace

int main(int argc, char** argv) {
  host::HostOptions options;
  std::string error;
  if (!host::parseHostOptions(argc, argv, options, error)) {
    endWithMessage(2, "trovak: " + error + "\n", 2);
  }
  // The page has no files of the host to write into.
  for (const auto& [given, option] :
       {std::pair{!options.captureDir.empty(), "--capture"},
        std::pair{!options.windowCaptureDir.empty(), "--window-capture"},
        std::pair{!options.traceFile.empty(), "--trace"},
        std::pair{!options.recordFile.empty(), "--record"}}) {
    if (given) {
      endWithMessage(2,
                     std::string("trovak: option ") + option +
                         " is not available in the page, which has no files to write (its URL's "
                         "capture=1 and trace=1 keep frames and the trace)\n",
                     2);
    }
  }
  if (options.help) endWithMessage(1, host::hostHelpText(), 0);
  if (options.version) endWithMessage(1, host::hostVersionText(), 0);

  host::WebHost host(options);
  if (!host.open(error)) endWithMessage(2, "trovak: " + error + "\n", 2);
  pc::installHost(&host, options.vbe);
  host.start();

  std::vector<const char*> viewerArguments = {"trovak"};
  for (const std::string& argument : options.positional) {
    viewerArguments.push_back(argument.c_str());
  }
  int status = runViewer(static_cast<int>(viewerArguments.size()), viewerArguments.data());
  pc::terminate(status);
}
