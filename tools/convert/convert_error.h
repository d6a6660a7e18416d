// The one error the converter reports: a clear line for the user, then exit
// status 1 with nothing left behind.
#pragma once

#include <stdexcept>
#include <string>

namespace convert {

struct ConvertError : std::runtime_error {
  explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace convert
