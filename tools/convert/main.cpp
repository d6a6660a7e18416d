// trovak-convert IN OUT [options]: scenes into and out of 3D Studio ASCII files.
#include <cstdio>
#include <new>
#include <string>

#include "command_line.h"
#include "conversions.h"
#include "convert_error.h"
#include "export_formats.h"
#include "progress.h"

namespace {

// One line, whatever the libraries' messages hold.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  convert::ConvertOptions options;
  std::string error;
  if (!convert::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "trovak-convert: %s\n%s", error.c_str(), convert::usageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(convert::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("trovak-convert 1.0.0");
    return 0;
  }
  const bool fromAsc = convert::isAscName(options.input);
  const bool toAsc = convert::isAscName(options.output);
  if (fromAsc == toAsc) {
    std::fprintf(stderr, "trovak-convert: %s\n",
                 fromAsc ? "both files are .asc: one side must be another format"
                         : "one of the two files must be a .asc scene");
    return 2;
  }
  if (fromAsc && convert::isRefusedFormat(options.output)) {
    std::fprintf(stderr,
                 "trovak-convert: cannot write .%s files: the model library's writer for them "
                 "does not work (trovak-convert writes %s)\n",
                 convert::lowerExtension(options.output).c_str(),
                 convert::exportExtensionList().c_str());
    return 2;
  }
  try {
    convert::Progress progress(convert::progressWanted(options.input));
    if (toAsc) {
      convert::convertToAsc(options, progress);
    } else {
      convert::convertFromAsc(options, progress);
    }
  } catch (const convert::ConvertError& failure) {
    std::fprintf(stderr, "trovak-convert: %s\n", oneLine(failure.what()).c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "trovak-convert: out of memory\n");
    return 1;
  }
  return 0;
}
