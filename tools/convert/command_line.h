// trovak-convert's command line: IN OUT [--fit | --no-fit] [--decimate N] [--up AXIS]
// [--time-limit SECONDS].
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "up_axis.h"

namespace convert {

struct ConvertOptions {
  std::string input;
  std::string output;
  bool fit = true;
  size_t decimateTo = 0;   // 0: no decimation
  std::optional<Axis> up;  // nothing: the file's or its format's own
  int timeLimit = 60;      // processor seconds the model library may take
  bool help = false;
  bool version = false;
};

// False with a message when the arguments are malformed.
bool parseCommandLine(int argc, const char* const* argv, ConvertOptions& options,
                      std::string& error);

std::string usageText();

}  // namespace convert
