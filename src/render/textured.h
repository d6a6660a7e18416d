// Affine texture-mapped triangles, lit through the LiteTable or by palette
// scaling.
#pragma once

#include <cstdint>

struct Face;
struct TextureImage;

void fillTexturedTriangleVga(const Face& face, const TextureImage& texture, int32_t level);
void fillTexturedTriangleSvga(const Face& face, const TextureImage& texture, int32_t level);
