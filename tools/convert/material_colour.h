// Material names that spell their colour, as some 3D Studio scenes' do:
// "r133g169b191a0", red, green and blue from 0 to 255 and an alpha value.
// The alpha is read but not used: the viewer draws every face opaque, and
// the scenes that spell colours so give 0 for an opaque face.
#pragma once

#include <optional>
#include <string>

#include "model.h"

namespace convert {

// The colour, each channel from 0 to 1; nothing for any other name.
std::optional<Colour> spelledColour(const std::string& name);

}  // namespace convert
