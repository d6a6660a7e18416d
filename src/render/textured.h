// Affine texture-mapped triangles, lit through the LiteTable or by palette
// scaling.
#pragma once

#include <cstdint>

struct Face;
struct TextureImage;

void fillTexturedTriangleVga(const Face& face, const TextureImage& texture, int32_t level);
void fillTexturedTriangleSvga(const Face& face, const TextureImage& texture, int32_t level);

using TexturedTriangleFunction = void (*)(const Face& face, const TextureImage& texture,
                                          int32_t level);
// The texture rasteriser of the screen mode, through which textured faces are
// drawn; nullptr until the display is prepared.
extern TexturedTriangleFunction TexturedTriangleRoutine;
// Chooses it once the display is prepared: fillTexturedTriangleVga in mode
// 0x13 (into the FrameBuffer), fillTexturedTriangleSvga in the SuperVGA modes.
void chooseTexturedTriangleRoutine(int16_t mode);
