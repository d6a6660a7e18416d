// Making and placing scene points, and plotting a point as one pixel.
#include "scene/scene_point.h"

#include <cstddef>

#include "display/svga_kit.h"
#include "display/video.h"
#include "scene/model_store.h"

ScenePoint* newScenePoint(float x, float y, float z) {
  ScenePoint* point = storeScenePoint();
  point->normalPoint = nullptr;
  place(*point, x, y, z);
  return point;
}

ScenePoint* newScenePoint() { return storeScenePoint(); }

void place(ScenePoint& point, float x, float y, float z) {
  point.world = {x, y, z};
  point.local = {x, y, z};
  point.origin = {0.0f, 0.0f, 0.0f};
  point.normal = {0.0f, 0.0f, 0.0f};
  point.normalCount = 0;
}

void plotDot(const ScenePoint& point, int16_t colour) {
  if (!(point.view.z > 0.0f)) return;
  if (point.screenY < 0 || point.screenY > ScreenMaxY) return;
  if (point.screenX < 0 || point.screenX > ScreenMaxX) return;
  const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
  if (VideoMode == kModeVga) {
    const size_t rows = sizeof(RowOffsets) / sizeof(RowOffsets[0]);
    if (FrameBuffer == nullptr || static_cast<size_t>(point.screenY) >= rows) return;
    FrameBuffer[RowOffsets[point.screenY] + point.screenX] = low;
    return;
  }
  // The low byte read as signed and widened with its sign: 255 sets all 32 bits.
  const uint32_t wide = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low)));
  svgaPlotPixel(point.screenX, point.screenY, wide);
}
