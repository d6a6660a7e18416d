// The set-up of triangles in lanes of AVX2's width, for the processors that
// run it (built with -mavx2; only the choice in triangle_setup.cpp calls it).
#include <cstdint>
#include <cstring>

#include "display/video.h"
#include "render/flat_batch.h"
#include "render/gouraud_batch.h"
#include "render/narrow_edges.h"
#include "render/triangle_setup.h"

#define TROVAK_LANES_NAMESPACE lanes8
#define TROVAK_LANES_WIDTH 8
#include "render/triangle_setup_body.h"
