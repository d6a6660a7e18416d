// A scene file on its way out: what the viewer's reader built, with the
// names, materials, light colours and lenses the file gives, in the axes of
// the format it is written to. Every number in it is finite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export_formats.h"
#include "model.h"
#include "scene/vector3.h"

struct Scene;
struct TextureImage;

namespace convert {

struct SceneDetails;

struct ExportMaterial {
  std::string name;
  Colour colour;
  const TextureImage* texture = nullptr;  // the image textures.dat gives it
  std::string imageStem;                  // its image file's name, without the extension
};

struct ExportVertex {
  Vector3 position;
  Vector3 normal;            // of unit length
  float u = 0.0f, v = 0.0f;  // v up from the image's bottom row
};

// The faces of one object that share a material, with their own vertices in
// the object's vertex order.
struct ExportGroup {
  uint32_t material = 0;
  bool mapped = false;  // the material has a texture: u and v count
  std::vector<ExportVertex> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
};

struct ExportObject {
  std::string name;
  std::vector<ExportGroup> groups;
};

struct ExportLight {
  std::string name;
  Vector3 position;
  Colour colour;
};

struct ExportCamera {
  std::string name;
  Vector3 eye;
  Vector3 forward;        // unit length, towards the target
  Vector3 up;             // unit length, square to forward
  double halfWidthAngle;  // half the horizontal field of view, radians
  double aspect;          // width over height: the viewer's 320 x 200
  double nearPlane;
  double farPlane;  // beyond every vertex of the scene
};

struct ExportScene {
  UpAxis up = UpAxis::y;
  Vector3 centre{0, 0, 0};  // of the box of every vertex the faces use
  std::vector<ExportObject> objects;
  std::vector<ExportMaterial> materials;
  std::vector<ExportLight> lights;
  std::vector<ExportCamera> cameras;
};

// A ConvertError naming the object and vertex where a coordinate, normal or
// mapping coordinate is not a finite number, or the light or camera.
ExportScene exportScene(const Scene& scene, const SceneDetails& details, UpAxis up);

}  // namespace convert
