// The --decimate that makes a scene fit the viewer when splitting alone
// cannot: too many objects, which decimation thins by dropping the parts
// whose share of the faces rounds to nothing.
#pragma once

#include <cstddef>

#include "model.h"

namespace convert {

// The most faces N for which decimate(model, N), the clean-up and the
// splitting give at most 32,767 objects; 0 when no N does.
size_t decimateThatFits(const Model& model);

// The objects a scene becomes once decimated to N faces (none: as it is),
// cleaned and split to the viewer's limits.
size_t objectsAfter(const Model& model, size_t decimateTo);

}  // namespace convert
