// The set-up of triangles in lanes of AVX-512's width, for the processors that
// run it (built with AVX-512F, BW, DQ and VL; only the choice in triangle_setup.cpp calls it).
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "display/video.h"
#include "render/flat_batch.h"
#include "render/gouraud_batch.h"
#include "render/narrow_edges.h"
#include "render/triangle_setup.h"

#define TROVAK_LANES_NAMESPACE lanes16
#define TROVAK_LANES_WIDTH 16
#include "render/triangle_setup_body.h"
