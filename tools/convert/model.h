// The scene on its way into a 3D Studio ASCII file: meshes, materials, lights
// and cameras, in the viewer's world coordinates (x right, y up, z away from
// the default camera), each number kept in double until it is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace convert {

struct Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct Colour {
  double red = 1.0, green = 1.0, blue = 1.0;  // 0 to 1
};

// An image of 8-bit red, green, blue and alpha, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// How a texture continues beyond mapping coordinates 0 to 1.
enum class Wrap { repeat, mirroredRepeat, clamp };

struct Material {
  std::string name;
  Colour diffuse{0.6, 0.6, 0.6};
  // The decoded image texture, or nothing for a material of one colour.
  std::optional<RgbaImage> texture;
  Wrap wrapU = Wrap::repeat;
  Wrap wrapV = Wrap::repeat;
};

struct Vertex {
  Point position;
  double u = 0.5, v = 0.5;  // mapping coordinates, v up from the image's bottom row
};

// One face: corners A, B, C (indices into its mesh's vertices), wound so that
// the viewer draws the face from the side it faces (counter-clockwise as
// seen), and its material.
struct Triangle {
  std::array<uint32_t, 3> corners{};
  int material = 0;  // index into Model::materials

  Triangle() = default;
  Triangle(uint32_t a, uint32_t b, uint32_t c, int materialIndex = 0)
      : corners{a, b, c}, material(materialIndex) {}
  uint32_t& operator[](size_t i) { return corners[i]; }
  uint32_t operator[](size_t i) const { return corners[i]; }
  auto begin() { return corners.begin(); }
  auto end() { return corners.end(); }
  auto begin() const { return corners.begin(); }
  auto end() const { return corners.end(); }
};

// One object of the scene file: a triangle mesh whose faces may each have
// their own material. Every corner indexes the mesh's vertices (the reader
// leaves out faces that do not); the converter's steps rely on it.
struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<Triangle> faces;
};

struct Light {
  std::string name;
  Point position;
  Colour colour;
};

struct CameraPlacement {
  std::string name;
  Point position;
  Point target;
};

struct Model {
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Light> lights;
  std::vector<CameraPlacement> cameras;
  Colour ambient{0.3, 0.3, 0.3};
};

inline size_t faceTotal(const Model& model) {
  size_t total = 0;
  for (const Mesh& mesh : model.meshes) total += mesh.faces.size();
  return total;
}

}  // namespace convert
