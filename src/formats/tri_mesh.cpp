// One Tri-mesh section of a scene file: counts, vertex list with optional
// mapping coordinates, face list with optional materials.
#include <cmath>
#include <string>

#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "formats/text_scan.h"
#include "pc/pc.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

namespace {

constexpr int16_t kGouraud = 5;
constexpr int16_t kTextured = 9;

// A mapping coordinate as 16.16 fixed point: only its fraction counts, except
// that exactly 1 stays 1.
int32_t fixedMapping(float value) {
  if (!std::isfinite(value)) return 0;
  float magnitude = std::fabs(value);
  if (magnitude > 1.0f) magnitude -= std::trunc(magnitude);
  return static_cast<int32_t>(magnitude * 65536.0 + 0.5);
}

// The count after a header keyword: one character passed over, then the number,
// kept to 16 bits.
int16_t readCount(pc::DosFile& file) {
  file.getc();
  return static_cast<int16_t>(readInt(file));
}

// One corner index of a face line: everything up to the letter, the character
// after it, then the number.
int16_t readCorner(pc::DosFile& file, char letter) {
  if (!skipPast(file, letter)) {
    const char name[2] = {letter, '\0'};
    stringNotFound(name);
  }
  file.getc();
  return static_cast<int16_t>(readInt(file));
}

// Step 3 of a section: the search for "Vertex", noting a "Mapped" word met on
// the way while the run asks for textures. Then the object's mode.
void decideMode(MeshObject& object, pc::DosFile& file, int16_t& shadingMode, std::string& word) {
  bool mapped = false;
  for (;;) {
    if (!readWord(file, word)) stringNotFound("Vertex");
    if (startsWith(word, "Vertex")) break;
    if (startsWith(word, "Mapped") && shadingMode == kTextured) mapped = true;
  }
  if (mapped) {
    object.baseMode = kTextured;
  } else if (shadingMode >= 1 && shadingMode <= 8) {
    object.baseMode = shadingMode;
  } else {
    object.baseMode = kGouraud;
    shadingMode = kGouraud;
  }
}

// The material line of a face of a textured object. face is nullptr when the
// face was not added; its material is still read and loaded.
void readFaceMaterial(MeshObject& object, Face* face, pc::DosFile& file, pc::DosFile* materialList,
                      int16_t& shadingMode, std::string& name) {
  skipLine(file);
  if (!skipPast(file, '"')) {
    pc::print("Starting \" not found for material in file.Exitting...\n");
    pc::terminate(1);
  }
  if (!readUntil(file, '"', name)) {
    pc::print("Ending \" not found for material in file.Exitting...\n");
    pc::terminate(1);
  }
  int16_t index = -1;
  if (MaterialTable != nullptr) {
    index = findMaterial(*MaterialTable, name.c_str());
    if (index < 0 && materialList != nullptr) {
      index = loadMaterial(*materialList, *MaterialTable, name.c_str());
    }
  }
  if (index >= 0) {
    if (face != nullptr) face->texture = MaterialTable->entries[index]->image;
    return;
  }
  pc::print("Error - couldn't find %s in textures.dat. Using GOURAUD\n", name.c_str());
  object.baseMode = kGouraud;
  shadingMode = kGouraud;
}

}  // namespace

void setMapping(ScenePoint& vertex, float u, float v) {
  vertex.texU = fixedMapping(u);
  vertex.texV = fixedMapping(v);
}

void readTriMesh(MeshObject& object, pc::DosFile& sceneFile, pc::DosFile* materialList,
                 int16_t& shadingMode) {
  std::string word;
  requireWordStarting(sceneFile, "Vertices", "Vertices", word);
  const int16_t vertexTotal = readCount(sceneFile);
  pc::print("Object has %d vertices\n", vertexTotal);
  requireWordStarting(sceneFile, "Faces", "Faces", word);
  const int16_t faceTotal = readCount(sceneFile);
  pc::print("Object has %d faces\n", faceTotal);

  decideMode(object, sceneFile, shadingMode, word);
  requireWordStarting(sceneFile, "list:", "list", word);
  for (int16_t i = 0; i < vertexTotal; ++i) {
    requireWordStarting(sceneFile, "Vertex", "Vertex", word);
    readInt(sceneFile);         // the vertex number
    readWord(sceneFile, word);  // the ':' after it
    const float x = readLabelledValue(sceneFile);
    const float y = readLabelledValue(sceneFile);
    const float z = readLabelledValue(sceneFile);
    float u = 0.0f;
    float v = 0.0f;
    if (object.baseMode == kTextured) {
      u = readLabelledValue(sceneFile);
      v = readLabelledValue(sceneFile);
    }
    addVertex(object, x, z, y);
    setMapping(*object.vertices.back(), u, v);
  }

  requireWordStarting(sceneFile, "Face", "Face", word);
  requireWordStarting(sceneFile, "list", "list", word);
  const int16_t vertices = vertexCount(object);
  auto isVertex = [vertices](int16_t index) { return index >= 0 && index < vertices; };
  int32_t skipped = 0;
  std::string materialName;
  for (int16_t i = 0; i < faceTotal; ++i) {
    requireWordStarting(sceneFile, "Face", "Face", word);
    readInt(sceneFile);         // the face number
    readWord(sceneFile, word);  // the ':' after it
    const int16_t a = readCorner(sceneFile, 'A');
    const int16_t b = readCorner(sceneFile, 'B');
    const int16_t c = readCorner(sceneFile, 'C');
    Face* face = nullptr;
    if (isVertex(a) && isVertex(b) && isVertex(c)) {
      addFaceByIndices(object, a, b, c);
      face = object.faces.back();
    } else {
      ++skipped;
    }
    if (object.baseMode == kTextured) {
      readFaceMaterial(object, face, sceneFile, materialList, shadingMode, materialName);
    }
  }
  if (skipped > 0) pc::print("Skipped %d faces with missing vertices\n", static_cast<int>(skipped));

  setShadingMode(object, object.baseMode);
  prepareVertexNormals(object);
  if (vertexCount(object) > 0) {
    computeMidpoint(object);
  } else {
    place(*object.midpoint, 0.0f, 0.0f, 0.0f);
  }
  object.faceKeys.resize(object.faces.size());
}
