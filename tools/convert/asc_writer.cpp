/*
 * Builds the text in one string, from the ambient line through the lights and cameras to the
 * meshes, and returns it whole. Coordinates, colours and the lens pass through floatText, so a
 * value that no float can hold ends the conversion with a ConvertError. The string is local to
 * ascText until it returns, so an error leaves the caller no partial text.
 */
#include "asc_writer.h"

#include <charconv>
#include <cmath>

#include "convert_error.h"

namespace convert {
namespace {

// The lens of a 36 mm film frame that shows what the viewer's fixed
// projection shows across its 320-pixel screen: 18 mm / tan(atan(160 / 256)).
constexpr double kViewerLensMillimetres = 18.0 * 256.0 / 160.0;

// Height is written under the Z label: the point (1, 2, 3) comes out as X: 1, Y: 3, Z: 2.
void appendCoordinates(std::string& text, const Point& p) {
  text += "X: ";
  text += floatText(p.x);
  text += "     Y: ";
  text += floatText(p.z);
  text += "     Z: ";
  text += floatText(p.y);
}

void appendColour(std::string& text, const Colour& c) {
  text += "Red=" + floatText(c.red) + " Green=" + floatText(c.green) + " Blue=" + floatText(c.blue);
}

void appendMesh(std::string& text, const Mesh& mesh,
                const std::vector<std::string>& materialNames) {
  text += "Named object: \"" + mesh.name + "\"\n";
  text += "Tri-mesh, Vertices: " + std::to_string(mesh.vertices.size()) +
          "     Faces: " + std::to_string(mesh.faces.size()) + "\n";
  text += "Mapped\n";
  text += "Vertex list:\n";
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& vertex = mesh.vertices[i];
    text += "Vertex " + std::to_string(i) + ":  ";
    appendCoordinates(text, vertex.position);
    text += "     U: " + floatText(vertex.u) + "     V: " + floatText(vertex.v) + "\n";
  }
  text += "Face list:\n";
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const Triangle& face = mesh.faces[i];
    text += "Face " + std::to_string(i) + ":    A:" + std::to_string(face[0]) +
            " B:" + std::to_string(face[1]) + " C:" + std::to_string(face[2]) + " AB:1 BC:1 CA:1\n";
    // Refuses -1, or an index equal to the number of names, before it is used to look up a name.
    if (face.material < 0 || static_cast<size_t>(face.material) >= materialNames.size()) {
      throw ConvertError("face " + std::to_string(i) + " of object " + mesh.name +
                         " names no material");
    }
    text += "Material:\"" + materialNames[face.material] + "\"\nSmoothing:  1\n";
  }
  text += "\n";
}

}  // namespace

std::string floatText(double value) {
  // Narrowed first, so that the check and the digits both concern the stored float: 1e39 becomes
  // infinity and throws, as does NaN.
  const float stored = static_cast<float>(value);
  if (!std::isfinite(stored)) {
    throw ConvertError("a coordinate is beyond what a 32-bit float holds: try --fit");
  }
  char buffer[32];
  // With no format given, to_chars picks the shorter of plain and exponent notation, so 100000
  // becomes 1e+05. It writes no terminator, hence the string is built from the pointer range.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, stored);
  return std::string(buffer, result.ptr);
}

std::string ascText(const Model& model, const std::vector<std::string>& materialNames) {
  std::string text = "Ambient light color: ";
  appendColour(text, model.ambient);
  text += "\n\n";
  for (const Light& light : model.lights) {
    text += "Named object: \"" + light.name + "\"\n";
    text += "Direct light\n";
    text += "Position:  ";
    appendCoordinates(text, light.position);
    text += "\nLight color: ";
    appendColour(text, light.colour);
    text += "\n\n";
  }
  for (const CameraPlacement& camera : model.cameras) {
    text += "Named object: \"" + camera.name + "\"\n";
    // Each camera gets the same 28.8 mm.
    text += "Camera (" + floatText(kViewerLensMillimetres) + "mm)\n";
    text += "Position:  ";
    appendCoordinates(text, camera.position);
    text += "\nTarget:  ";
    appendCoordinates(text, camera.target);
    text += "\nBank angle: 0 degrees\n\n";
  }
  // An estimate that spares repeated copying: 1000 vertices and 2000 faces reserve 250000 bytes
  // beyond the text so far. If long names exceed it, the string simply grows.
  size_t bytes = text.size();
  for (const Mesh& mesh : model.meshes) bytes += 90 * mesh.vertices.size() + 80 * mesh.faces.size();
  text.reserve(bytes + 256);
  for (const Mesh& mesh : model.meshes) appendMesh(text, mesh, materialNames);
  return text;
}

}  // namespace convert
