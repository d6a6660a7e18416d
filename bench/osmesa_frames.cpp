// The benchmark's comparison with a CPU OpenGL: the automatic run's frames of
// a scene drawn by Mesa through OSMesa (llvmpipe) instead of trovak's own
// renderer. The scene is read and turned by the viewer's own code, its faces
// are sorted far to near by the same depth keys each frame and handed to
// OpenGL in that order, with back faces culled, no depth buffer, the camera
// and the perspective of the viewer's projection, and one positional light
// with an ambient term: flat shading (3) lights each face with its normal,
// Gouraud (5) each corner with its vertex normal.
//
// usage: bench_osmesa SCENE.asc WIDTHxHEIGHT SHADING FRAMES
// prints the median milliseconds per frame.
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/automatic.h"
#include "app/program_state.h"
#include "display/video.h"
#include "formats/asc_reader.h"
#include "pc/pc.h"
#include "render/pipeline.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

constexpr float kFocal = 256.0f;  // the projection's scale, pixels at depth 1

int usage() {
  std::fprintf(stderr, "usage: bench_osmesa SCENE.asc WIDTHxHEIGHT SHADING FRAMES\n");
  return 2;
}

struct Corner {
  float x, y, z, nx, ny, nz;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage();
  int width = 0, height = 0;
  if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
    return usage();
  }
  const int shading = std::atoi(argv[3]);
  const int frames = std::atoi(argv[4]);
  if ((shading != 3 && shading != 5) || frames < 1) return usage();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bench_osmesa: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());

  // The scene as the viewer reads it, on a machine of the tests' kind.
  pc::TestMachine machine;
  resetProgramState();
  buildTrigTables();
  scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  pc::DosFile file(std::move(bytes));
  int16_t mode = static_cast<int16_t>(shading);
  currentScene = createScene();
  readScene(*currentScene, file, nullptr, mode);
  Display.ScreenCentreX = static_cast<int16_t>(width / 2);
  Display.ScreenCentreY = static_cast<int16_t>(height / 2);
  Scene& scene = *currentScene;
  const Camera& camera = *currentCamera;
  const Vector3 light = scene.lights.at(0)->world;

  std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 4);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
  if (context == nullptr ||
      !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    std::fprintf(stderr, "bench_osmesa: no OSMesa context\n");
    return 1;
  }
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-width / 2.0 / kFocal, width / 2.0 / kFocal, -height / 2.0 / kFocal,
            height / 2.0 / kFocal, 1.0, 100000.0);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glShadeModel(shading == 3 ? GL_FLAT : GL_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[] = {1.0f, 0.2f, 0.2f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);

  std::vector<Corner> corners;
  std::vector<std::pair<float, const Face*>> order;
  std::vector<double> milliseconds;
  for (int frame = 0; frame < frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    for (MeshObject* object : scene.objects) turnObjectXYZ(*object, 2, 3, 1);
    transformObjects(scene);
    // The camera: x right, y up, z into the screen; OpenGL looks down -z.
    const Vector3 e = camera.position->world;
    const Vector3 r = camera.right, u = camera.up, f = camera.forward;
    const GLfloat view[16] = {r.x,
                              u.x,
                              -f.x,
                              0,
                              r.y,
                              u.y,
                              -f.y,
                              0,
                              r.z,
                              u.z,
                              -f.z,
                              0,
                              -(r.x * e.x + r.y * e.y + r.z * e.z),
                              -(u.x * e.x + u.y * e.y + u.z * e.z),
                              f.x * e.x + f.y * e.y + f.z * e.z,
                              1};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    const GLfloat lightAt[] = {light.x, light.y, light.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightAt);
    glClear(GL_COLOR_BUFFER_BIT);
    // Objects in file order, each one's faces far to near, all in front of
    // the eye.
    for (const MeshObject* object : scene.objects) {
      order.clear();
      const ScenePoint* vertices = object->vertices.data();
      for (const Face& face : object->faces) {
        if (vertices[face.vertexA].view.z > 0 && vertices[face.vertexB].view.z > 0 &&
            vertices[face.vertexC].view.z > 0) {
          order.push_back({-faceDepth(*object, face), &face});
        }
      }
      std::sort(order.begin(), order.end(),
                [](const auto& p, const auto& q) { return p.first < q.first; });
      corners.clear();
      for (const auto& [depth, face] : order) {
        for (const uint16_t corner : {face->vertexA, face->vertexB, face->vertexC}) {
          const ScenePoint* v = &vertices[corner];
          const NormalPoint* n = shading == 3 ? nullptr : vertexNormalOf(*object, *v);
          if (n == nullptr) n = &face->normalPoint;
          corners.push_back(
              {v->world.x, v->world.y, v->world.z, n->world.x, n->world.y, n->world.z});
        }
      }
      glVertexPointer(3, GL_FLOAT, sizeof(Corner), &corners[0].x);
      glNormalPointer(GL_FLOAT, sizeof(Corner), &corners[0].nx);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
    }
    glFinish();
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("%.3f\n", milliseconds[milliseconds.size() / 2]);
  OSMesaDestroyContext(context);
  resetProgramState();
  return 0;
}
