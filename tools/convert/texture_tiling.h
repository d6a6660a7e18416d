// The viewer maps each texture once across mapping coordinates 0 to 1 and
// repeats nothing. Textures that models repeat or mirror beyond that range
// are baked: the image tiled (or mirrored) as many times as the faces'
// coordinates ask, the tiles shrunk to stay within the viewer's image
// limits, and the coordinates brought into 0 to 1 across the tiled image.
#pragma once

#include "model.h"

namespace convert {

// For each textured material: each island of its faces (joined by shared
// vertices) moved by whole periods as near to 0 as it goes, the faces'
// coordinates span whole tiles from floor(lowest) to ceil(highest) on each
// axis; mirrored repeats turn the odd tiles over. Clamped textures have their coordinates clamped. A vertex
// shared by faces of materials that move it differently is split. A range
// beyond one pixel a tile gives an image of the texture's average colour.
void bakeRepeats(Model& model);

}  // namespace convert
