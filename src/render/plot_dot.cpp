/*
 * Drops a point that is not in front of the eye or is off the screen, marks its pixel as drawn,
 * then writes it to the FrameBuffer or through the kit.
 */
#include "render/plot_dot.h"

#include <cstddef>

#include "display/svga_kit.h"
#include "display/video.h"
#include "scene/scene_point.h"

void plotDot(const ScenePoint& point, int16_t colour) {
  // Negated so that a NaN depth is rejected too.
  if (!(point.view.z > 0.0f)) return;
  if (point.screenY < 0 || point.screenY > Display.ScreenMaxY) return;
  if (point.screenX < 0 || point.screenX > Display.ScreenMaxX) return;
  const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
  markDrawn(point.screenX, point.screenY, point.screenX, point.screenY);
  if (Display.VideoMode == kModeVga) {
    const size_t rows = sizeof(Display.RowOffsets) / sizeof(Display.RowOffsets[0]);
    // ScreenMaxY does not bound the RowOffsets table, so the row is checked against its length.
    if (Display.FrameBuffer == nullptr || static_cast<size_t>(point.screenY) >= rows) return;
    Display.FrameBuffer[Display.RowOffsets[point.screenY] + point.screenX] = low;
    return;
  }
  // The low byte read as signed and widened with its sign: 255 sets all 32 bits.
  const uint32_t wide = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low)));
  svgaPlotPixel(point.screenX, point.screenY, wide);
}
