// The automatic rotation run: a fixed turn of every object per frame, drawn
// in file order, for a repeatable measure of drawing speed.
#include "app/automatic.h"

#include "display/video.h"
#include "pc/pc.h"
#include "render/draw_frame.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/trig.h"

void startTurnXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // The remainder takes the sign of the angle, which the tables accept.
  const auto x = static_cast<int16_t>(angleX % 360);
  const auto y = static_cast<int16_t>(angleY % 360);
  const auto z = static_cast<int16_t>(angleZ % 360);
  object.rotation = {sinDeg(x), cosDeg(x), sinDeg(y), cosDeg(y), sinDeg(z), cosDeg(z)};
  rotateXYZBy(*object.midpoint, object.rotation);
}

void turnObjectXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  startTurnXYZ(object, angleX, angleY, angleZ);
  render::turnObjectPoints(object);
}

void drawAutomaticFrame(Scene& scene, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // Every object's turn starts here; its points are turned with the frame's
  // passes. No object sort: the objects are drawn in the order of the scene
  // file.
  for (MeshObject* object : scene.objects) startTurnXYZ(*object, angleX, angleY, angleZ);
  render::drawFrame(scene, render::FramePasses::kTurnTransformAndDraw);
}

void runAutomatic(int16_t angleX, int16_t angleY, int16_t angleZ) {
  Scene& scene = *currentScene;
  // The key test comes before every frame, the first included; a key that
  // ends the run stays in the keyboard buffer.
  for (int16_t frame = 1; frame <= kAutomaticFrameLimit && !pc::kbhit(); ++frame) {
    drawAutomaticFrame(scene, angleX, angleY, angleZ);
    showFrame(Display.FrameBuffer);
    clearFrame(Display.FrameBuffer);
  }
}
