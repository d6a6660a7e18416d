// The automatic rotation run: a fixed turn of every object per frame, drawn
// in file order, for a repeatable measure of drawing speed.
#include "app/automatic.h"

#include "display/video.h"
#include "pc/pc.h"
#include "render/pipeline.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

void turnObjectXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // The remainder takes the sign of the angle, which the tables accept.
  const auto x = static_cast<int16_t>(angleX % 360);
  const auto y = static_cast<int16_t>(angleY % 360);
  const auto z = static_cast<int16_t>(angleZ % 360);
  object.rotation = {sinDeg(x), cosDeg(x), sinDeg(y), cosDeg(y), sinDeg(z), cosDeg(z)};

  rotateXYZBy(*object.midpoint, object.rotation);
  rotateEachXYZBy(object.vertices.data(), object.vertices.size(), object.rotation);
  rotateEachXYZBy(object.normalPoints.data(), object.normalPoints.size(), object.rotation);
}

void runAutomatic(int16_t angleX, int16_t angleY, int16_t angleZ) {
  Scene& scene = *currentScene;
  // The key test comes before every frame, the first included; a key that
  // ends the run stays in the keyboard buffer.
  for (int16_t frame = 1; frame <= kAutomaticFrameLimit && !pc::kbhit(); ++frame) {
    for (MeshObject* object : scene.objects) turnObjectXYZ(*object, angleX, angleY, angleZ);
    // No object sort: the objects are drawn in the order of the scene file.
    transformObjects(scene);
    drawObjects(scene);
    showFrame(Display.FrameBuffer);
    clearFrame(Display.FrameBuffer);
  }
}
