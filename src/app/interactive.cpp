// The interactive viewing loop: one frame per pass, decoding the held keys,
// applying shading changes, selections and motion, then drawing and showing
// the scene.
#include "app/interactive.h"

#include "app/motion.h"
#include "display/palette.h"
#include "display/video.h"
#include "input/commands.h"
#include "input/keyboard_handler.h"
#include "pc/pc.h"
#include "render/draw_frame.h"
#include "render/plot_dot.h"
#include "scene/camera.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"

namespace {

constexpr int16_t kStartStep = 4;
constexpr uint16_t kCameraTargetBeep = 700;
constexpr uint16_t kObjectOriginBeep = 3500;
constexpr uint16_t kBeepMilliseconds = 100;
constexpr int16_t kMarkerColour = 255;
constexpr int16_t kTextureMode = 9;
constexpr int16_t kFullTextureMode = 10;

// What the loop carries from frame to frame. The item that the motion
// commands move is an object for SelectObject and SelectScene and a point for
// every other selection kind.
struct LoopState {
  int16_t step;
  int16_t selectionKind;
  int16_t objectCounter;
  int16_t lightCounter;
  int16_t cameraCounter;
  MeshObject* selectedObject;  // nullptr in a scene without mesh objects
  ScenePoint* selectedLight;
  MeshObject* movingObject;
  ScenePoint* movingPoint;
};

// counter mod count with a result from 0 to count - 1; count must be positive.
int16_t wrapIndex(int16_t counter, int16_t count) {
  int32_t index = counter % count;
  if (index < 0) index += count;
  return static_cast<int16_t>(index);
}

int16_t increment(int16_t counter) { return static_cast<int16_t>(counter + 1); }

void startLoop(LoopState& loop, Scene& scene) {
  loop.step = kStartStep;
  loop.selectionKind = SelectScene;
  loop.objectCounter = 0;
  loop.lightCounter = 0;
  loop.cameraCounter = 0;
  loop.selectedObject = scene.objects.empty() ? nullptr : scene.objects[0];
  loop.selectedLight = scene.lights.empty() ? nullptr : scene.lights[0];
  loop.movingObject = loop.selectedObject;
  loop.movingPoint = nullptr;
}

void loadPaletteFor(int16_t request) {
  switch (request) {
    case 1:
      makeGreyPalette();
      break;
    case 5:
      makeRedPalette();
      break;
    case 7:
      loadPhongPalette();
      break;
    case kTextureMode:
    case kFullTextureMode:
      makeTexturePalette();
      break;
    default:
      break;  // the palette in force stays
  }
}

// The object tested, and changed when the whole scene is not selected, is the
// one at the place in the current depth order that the next O press takes.
void changeShading(LoopState& loop, Scene& scene, int16_t request) {
  if (scene.objects.empty()) return;
  MeshObject& tested = *scene.objects[wrapIndex(loop.objectCounter, objectCount(scene))];
  const bool textureRequest = request == kTextureMode || request == kFullTextureMode;
  if (textureRequest && tested.baseMode != kTextureMode) return;  // read without textures
  if (loop.selectionKind == SelectScene) {
    for (MeshObject* object : scene.objects) setShadingMode(*object, request);
  } else {
    setShadingMode(tested, request);
  }
  loadPaletteFor(request);
}

// Changes what the motion commands act on. A selection that has no item to
// take in this scene (an object, or the origin of one, when there is none)
// changes nothing.
void select(LoopState& loop, Scene& scene, int16_t request) {
  switch (request) {
    case SelectCamera: {
      if (scene.cameras.empty()) return;
      currentCamera = scene.cameras[wrapIndex(loop.cameraCounter, cameraCount(scene))];
      loop.cameraCounter = increment(loop.cameraCounter);
      // Turning the position now orbits the target.
      rebase(*currentCamera->position, *currentCamera->target);
      loop.movingPoint = currentCamera->position;
      break;
    }
    case SelectCameraTarget:
      loop.movingPoint = currentCamera->target;
      beep(kCameraTargetBeep);
      break;
    case SelectObject: {
      if (scene.objects.empty()) return;
      MeshObject& object = *scene.objects[wrapIndex(loop.objectCounter, objectCount(scene))];
      loop.objectCounter = increment(loop.objectCounter);
      loop.selectedObject = &object;
      loop.movingObject = &object;
      // Re-measures the vertices from where the origin point now stands.
      const Vector3 origin = object.originPoint->world;
      setOrigin(object, origin.x, origin.y, origin.z);
      break;
    }
    case SelectLight:
      if (scene.lights.empty()) return;
      loop.selectedLight = scene.lights[wrapIndex(loop.lightCounter, lightCount(scene))];
      loop.lightCounter = increment(loop.lightCounter);
      loop.movingPoint = loop.selectedLight;
      break;
    case SelectScene:
      break;
    case SelectObjectOrigin:
      if (loop.selectedObject == nullptr) return;
      loop.movingPoint = loop.selectedObject->originPoint;
      beep(kObjectOriginBeep);
      break;
    default:
      return;
  }
  loop.selectionKind = request;
}

void applyMotion(LoopState& loop, Scene& scene) {
  switch (loop.selectionKind) {
    case SelectCamera:
    case SelectCameraTarget:
      computeAxes(*currentCamera);
      movePoint(*loop.movingPoint, loop.step);
      break;
    case SelectObject:
      moveObject(*loop.movingObject, loop.step);
      break;
    case SelectLight:
    case SelectObjectOrigin:
      movePoint(*loop.movingPoint, loop.step);
      break;
    case SelectScene:
      for (MeshObject* object : scene.objects) {
        moveObject(*object, loop.step);
        loop.movingObject = object;
      }
      break;
    default:
      break;
  }
}

// The point marked on the picture, if the selection has one.
ScenePoint* markedPoint(const LoopState& loop) {
  if (loop.selectionKind == SelectLight) return loop.selectedLight;
  if (loop.selectionKind == SelectObjectOrigin) return loop.selectedObject->originPoint;
  return nullptr;
}

// One frame after the quit test.
void runFrame(LoopState& loop, Scene& scene) {
  const CommandState& commands = Commands;
  if (commands.shadingRequest != 0) changeShading(loop, scene, commands.shadingRequest);
  if (commands.selectRequest != SelectNone) select(loop, scene, commands.selectRequest);
  applyMotion(loop, scene);
  if (commands.stepChange != 0) {
    loop.step = static_cast<int16_t>(loop.step + commands.stepChange);
  }
  MeshObject* selected = loop.selectedObject;
  if (selected != nullptr) {
    if (commands.midpointRequest) {
      const Vector3 middle = selected->midpoint->world;
      setOrigin(*selected, middle.x, middle.y, middle.z);
    }
    rebase(*selected->midpoint, *selected->originPoint);
  }
  ScenePoint* marker = markedPoint(loop);
  if (marker != nullptr) toCamera(*marker, screenCentre());
  render::drawFrame(scene, render::FramePasses::kTransformSortAndDraw);
  if (marker != nullptr) plotDot(*marker, kMarkerColour);
  showFrame(Display.FrameBuffer);
  clearFrame(Display.FrameBuffer);
}

}  // namespace

void beep(uint16_t hertz) {
  pc::sound(hertz);
  pc::delay(kBeepMilliseconds);
  pc::nosound();
}

void runInteractive() {
  Scene& scene = *currentScene;
  installKeyboardHandler();
  resetCommands(Commands);
  LoopState loop;
  startLoop(loop, scene);
  for (;;) {
    decodeCommands(Commands);
    if (Commands.quitRequest) break;
    runFrame(loop, scene);
  }
  removeKeyboardHandler();
}
