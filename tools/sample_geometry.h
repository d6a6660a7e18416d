// Geometry of the sample scenes, built in the viewer's world coordinates
// (x right, y up, z away from the default camera) and written out as 3D Studio
// ASCII text, which stores a world point (x, y, z) as X = x, Y = z, Z = y.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace samples {

struct Vec {
  double x, y, z;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dotProduct(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec crossProduct(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Vertex {
  Vec position;
  double u = 0.0, v = 0.0;
};

struct Triangle {
  int a, b, c;
  std::string material;  // empty for untextured meshes
};

struct Mesh {
  std::string name;
  bool mapped = false;
  std::vector<Vertex> vertices;
  std::vector<Triangle> faces;
};

struct Light {
  std::string name;
  Vec position;
};

struct CameraPlacement {
  std::string name;
  Vec position, target;
};

struct Scene {
  std::vector<Light> lights;
  std::vector<CameraPlacement> cameras;
  std::vector<Mesh> meshes;
};

// The viewer draws a face when (C - A) x (B - A) points towards the eye, so a
// closed mesh shows its outside when that normal points outwards.
inline Vec drawnNormal(const Mesh& mesh, const Triangle& face) {
  const Vec a = mesh.vertices[face.a].position;
  const Vec b = mesh.vertices[face.b].position;
  const Vec c = mesh.vertices[face.c].position;
  return crossProduct(c - a, b - a);
}

inline Vec centroid(const Mesh& mesh, const Triangle& face) {
  return (mesh.vertices[face.a].position + mesh.vertices[face.b].position +
          mesh.vertices[face.c].position) *
         (1.0 / 3.0);
}

// Turns every face so that its drawn normal points away from the interior
// point that insideOf gives for the face's centroid.
inline void orientOutwards(Mesh& mesh, const std::function<Vec(Vec)>& insideOf) {
  for (Triangle& face : mesh.faces) {
    const Vec middle = centroid(mesh, face);
    if (dotProduct(drawnNormal(mesh, face), middle - insideOf(middle)) < 0.0) {
      std::swap(face.b, face.c);
    }
  }
}

inline Mesh makeSphere(const std::string& name, Vec centre, double radius, int stacks, int slices) {
  Mesh mesh{name, false, {}, {}};
  const double pi = std::acos(-1.0);
  mesh.vertices.push_back({centre + Vec{0, radius, 0}});
  for (int i = 1; i < stacks; ++i) {
    const double polar = pi * i / stacks;
    for (int j = 0; j < slices; ++j) {
      const double azimuth = 2.0 * pi * j / slices;
      mesh.vertices.push_back(
          {centre + Vec{radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
                        radius * std::sin(polar) * std::sin(azimuth)}});
    }
  }
  const int bottom = static_cast<int>(mesh.vertices.size());
  mesh.vertices.push_back({centre + Vec{0, -radius, 0}});
  auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
  for (int j = 0; j < slices; ++j) mesh.faces.push_back({0, ring(1, j), ring(1, j + 1), ""});
  for (int i = 1; i + 1 < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      mesh.faces.push_back({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), ""});
      mesh.faces.push_back({ring(i, j), ring(i + 1, j + 1), ring(i, j + 1), ""});
    }
  }
  for (int j = 0; j < slices; ++j) {
    mesh.faces.push_back({bottom, ring(stacks - 1, j + 1), ring(stacks - 1, j), ""});
  }
  orientOutwards(mesh, [centre](Vec) { return centre; });
  return mesh;
}

// A ring about the axis through centre along z (facing the default camera),
// with major radius ringRadius and tube radius tubeRadius. A mapped ring has
// its seams doubled, so that u runs from 0 to 1 once around the ring and v
// once around the tube; its faces name CHECKER and BRICKS in alternate bands
// of ring steps, CHECKER first.
inline Mesh makeTorus(const std::string& name, Vec centre, double ringRadius, double tubeRadius,
                      int ringSteps, int tubeSteps, bool mapped = false) {
  Mesh mesh{name, mapped, {}, {}};
  const double pi = std::acos(-1.0);
  const int ringPoints = mapped ? ringSteps + 1 : ringSteps;
  const int tubePoints = mapped ? tubeSteps + 1 : tubeSteps;
  for (int i = 0; i < ringPoints; ++i) {
    const double around = 2.0 * pi * i / ringSteps;
    for (int j = 0; j < tubePoints; ++j) {
      const double tube = 2.0 * pi * j / tubeSteps;
      const double r = ringRadius + tubeRadius * std::cos(tube);
      Vertex vertex{centre +
                    Vec{r * std::cos(around), r * std::sin(around), tubeRadius * std::sin(tube)}};
      if (mapped) {
        vertex.u = static_cast<double>(i) / ringSteps;
        vertex.v = static_cast<double>(j) / tubeSteps;
      }
      mesh.vertices.push_back(vertex);
    }
  }
  auto at = [ringPoints, tubePoints](int i, int j) {
    return (i % ringPoints) * tubePoints + (j % tubePoints);
  };
  const int band = ringSteps >= 8 ? ringSteps / 8 : 1;
  for (int i = 0; i < ringSteps; ++i) {
    const std::string material = !mapped ? "" : ((i / band) % 2 ? "BRICKS" : "CHECKER");
    for (int j = 0; j < tubeSteps; ++j) {
      mesh.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), material});
      mesh.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1), material});
    }
  }
  // Inside a tube is the nearest point of the ring's centre line.
  orientOutwards(mesh, [centre, ringRadius](Vec p) {
    const Vec d = p - centre;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length == 0.0) return centre;
    return centre + Vec{d.x / length * ringRadius, d.y / length * ringRadius, 0.0};
  });
  return mesh;
}

// A box with four vertices of its own on each side, so that every side can
// carry the whole texture (u and v from 0 to 1). sideMaterials names the
// material of the six sides in the order front (-z), right (+x), back (+z),
// left (-x), top (+y), bottom (-y); an empty list makes an unmapped box.
inline Mesh makeBox(const std::string& name, Vec centre, Vec half, double turnY,
                    const std::vector<std::string>& sideMaterials) {
  Mesh mesh{name, !sideMaterials.empty(), {}, {}};
  const double c = std::cos(turnY), s = std::sin(turnY);
  auto place = [&](Vec p) { return centre + Vec{p.x * c + p.z * s, p.y, -p.x * s + p.z * c}; };
  // Each side: its outward axis and two axes across it.
  const Vec axes[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  auto scaled = [&half](Vec v) { return Vec{v.x * half.x, v.y * half.y, v.z * half.z}; };
  for (int side = 0; side < 6; ++side) {
    const Vec out = scaled(axes[side][0]);
    const Vec across = scaled(axes[side][1]);
    const Vec upward = scaled(axes[side][2]);
    const int first = static_cast<int>(mesh.vertices.size());
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners) {
      mesh.vertices.push_back({place(out + across * corner[0] + upward * corner[1]),
                               (corner[0] + 1) / 2, (corner[1] + 1) / 2});
    }
    const std::string material = sideMaterials.empty() ? "" : sideMaterials[side];
    mesh.faces.push_back({first, first + 1, first + 2, material});
    mesh.faces.push_back({first, first + 2, first + 3, material});
  }
  orientOutwards(mesh, [centre](Vec) { return centre; });
  return mesh;
}

// A square pyramid standing on its base.
inline Mesh makePyramid(const std::string& name, Vec centre, double halfBase, double height) {
  Mesh mesh{name, false, {}, {}};
  const double base = -height / 3.0;
  mesh.vertices = {{centre + Vec{-halfBase, base, -halfBase}},
                   {centre + Vec{halfBase, base, -halfBase}},
                   {centre + Vec{halfBase, base, halfBase}},
                   {centre + Vec{-halfBase, base, halfBase}},
                   {centre + Vec{0, base + height, 0}}};
  mesh.faces = {{0, 1, 4, ""}, {1, 2, 4, ""}, {2, 3, 4, ""},
                {3, 0, 4, ""}, {0, 2, 1, ""}, {0, 3, 2, ""}};
  orientOutwards(mesh, [centre](Vec) { return centre; });
  return mesh;
}

// ---- 3D Studio ASCII text ----------------------------------------------------

inline std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// X, Y, Z as the file writes them for a world point.
inline std::string fileCoordinates(Vec p) {
  return "X: " + number(p.x) + "     Y: " + number(p.z) + "     Z: " + number(p.y);
}

inline std::string ascText(const Scene& scene) {
  std::string text = "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n\n";
  for (const Light& light : scene.lights) {
    text += "Named object: \"" + light.name + "\"\n";
    text += "Direct light\n";
    text += "Position:  " + fileCoordinates(light.position) + "\n";
    text += "Light color: Red=1 Green=1 Blue=1\n\n";
  }
  for (const CameraPlacement& camera : scene.cameras) {
    text += "Named object: \"" + camera.name + "\"\n";
    text += "Camera (50mm)\n";
    text += "Position:  " + fileCoordinates(camera.position) + "\n";
    text += "Target:  " + fileCoordinates(camera.target) + "\n";
    text += "Bank angle: 0 degrees\n\n";
  }
  for (const Mesh& mesh : scene.meshes) {
    text += "Named object: \"" + mesh.name + "\"\n";
    text += "Tri-mesh, Vertices: " + std::to_string(mesh.vertices.size()) +
            "     Faces: " + std::to_string(mesh.faces.size()) + "\n";
    if (mesh.mapped) text += "Mapped\n";
    text += "Vertex list:\n";
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vertex& vertex = mesh.vertices[i];
      text += "Vertex " + std::to_string(i) + ":  " + fileCoordinates(vertex.position);
      if (mesh.mapped) text += "     U: " + number(vertex.u) + "     V: " + number(vertex.v);
      text += "\n";
    }
    text += "Face list:\n";
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
      const Triangle& face = mesh.faces[i];
      text += "Face " + std::to_string(i) + ":    A:" + std::to_string(face.a) +
              " B:" + std::to_string(face.b) + " C:" + std::to_string(face.c) + " AB:1 BC:1 CA:1\n";
      if (!face.material.empty()) text += "Material:\"" + face.material + "\"\n";
      text += "Smoothing:  1\n";
    }
    text += "\n";
  }
  return text;
}

// ---- The scenes ----------------------------------------------------------------

// Four objects around the world origin, two lights and a camera. The objects
// are listed far to near as the camera first sees them, because the automatic
// run draws them in file order.
inline Scene demoScene() {
  Scene scene;
  scene.lights = {{"Sun", {-600, 700, -900}}, {"Fill", {800, 200, -300}}};
  scene.cameras = {{"Camera01", {0, 140, -520}, {0, 0, 0}}};
  scene.meshes.push_back(makeTorus("Ring", {0, 50, 200}, 100, 26, 24, 10));
  scene.meshes.push_back(makeSphere("Sphere", {-150, 10, 40}, 70, 12, 18));
  scene.meshes.push_back(makePyramid("Pyramid", {150, 0, 40}, 60, 140));
  scene.meshes.push_back(makeBox("Cube", {0, -20, -60}, {50, 50, 50}, 0.5, {}));
  return scene;
}

// CHECKER on the front and back, BRICKS on the other sides: the first face
// of the file names CHECKER, whose palette becomes the screen palette.
inline const std::vector<std::string> kBoxMaterials = {"CHECKER", "BRICKS", "CHECKER",
                                                       "BRICKS",  "BRICKS", "BRICKS"};

// One texture-mapped box with two materials, one light and a camera.
inline Scene texturedScene() {
  Scene scene;
  scene.lights = {{"Lamp", {-500, 600, -800}}};
  scene.cameras = {{"Camera01", {0, 150, -480}, {0, 0, 0}}};
  scene.meshes.push_back(makeBox("Crate", {0, 0, 0}, {90, 90, 90}, 0.6, kBoxMaterials));
  return scene;
}

// A small scene for frame comparisons: a mapped box listed first, then a
// smooth sphere partly in front of it.
inline Scene smallScene() {
  Scene scene;
  scene.lights = {{"Lamp", {-400, 500, -700}}};
  scene.cameras = {{"Camera01", {0, 100, -520}, {0, 0, 0}}};
  scene.meshes.push_back(makeBox("Crate", {-40, 0, 40}, {70, 70, 70}, 0.4, kBoxMaterials));
  scene.meshes.push_back(makeSphere("Ball", {70, -10, -60}, 60, 8, 12));
  return scene;
}

// The most faces of a scene of one ring: the reader counts faces and
// vertices in 16-bit numbers.
constexpr int kLargestRing = 32600;
// The most faces of each ring of a larger scene: few enough that the
// object's normal points (one per face and one per vertex) stay within 16
// bits too.
constexpr int kLargestOfManyRings = 21500;

// A fine ring of at least the given number of faces (at least 18, at most
// kLargestRing) centred at centre, about 150 pixels across from the default
// camera when centred at the origin, about half of its faces turned towards
// the eye; mapped, it carries the two sample materials.
inline Mesh largeRing(const std::string& name, Vec centre, int faces, bool mapped) {
  // About 2.75 steps around the ring for each step around the tube, as the
  // radii are, so that the grid cells are roughly square.
  int tubeSteps = static_cast<int>(std::lround(std::sqrt(faces / 5.5)));
  if (tubeSteps < 3) tubeSteps = 3;
  int ringSteps = (faces + 2 * tubeSteps - 1) / (2 * tubeSteps);
  if (ringSteps < 3) ringSteps = 3;
  return makeTorus(name, centre, 220, 80, ringSteps, tubeSteps, mapped);
}

// At least the given number of faces (at least 18) as one ring, or, beyond
// kLargestRing, as the fewest rings of equal size of at most
// kLargestOfManyRings faces, each one 400 units behind the one before.
inline Scene largeScene(int faces, bool mapped = false) {
  Scene scene;
  const int rings =
      faces <= kLargestRing ? 1 : (faces + kLargestOfManyRings - 1) / kLargestOfManyRings;
  const int each = (faces + rings - 1) / rings;
  for (int i = 0; i < rings; ++i) {
    const std::string name = i == 0 ? "Ring" : "Ring" + std::to_string(i + 1);
    scene.meshes.push_back(largeRing(name, {0, 0, 400.0 * i}, each, mapped));
  }
  return scene;
}

}  // namespace samples
