// One Tri-mesh section of a scene file: counts, vertex list with optional
// mapping coordinates, face list with optional materials.
#include <algorithm>
#include <cmath>
#include <string>

#include "formats/asc_reader.h"
#include "formats/byte_scan.h"
#include "formats/materials.h"
#include "formats/scene_record.h"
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

// One vertex line: "Vertex", its number and the word after it (the ':'),
// then X, Y, Z and, for a textured object, U and V as labelled values.
struct VertexLine {
  float x, y, z;
  float u = 0.0f, v = 0.0f;
};

// The line from the read-ahead bytes; false, taking nothing, where it reaches
// their end.
bool scanVertexLine(byteScan::Cursor& at, bool mapped, VertexLine& line) {
  byteScan::Cursor c = at;
  int32_t number;
  if (!byteScan::findWordStarting(c, "Vertex", 6) || !byteScan::readInt(c, number) ||
      !byteScan::skipWord(c) || !byteScan::readLabelledValue(c, line.x) ||
      !byteScan::readLabelledValue(c, line.y) || !byteScan::readLabelledValue(c, line.z)) {
    return false;
  }
  if (mapped &&
      (!byteScan::readLabelledValue(c, line.u) || !byteScan::readLabelledValue(c, line.v)))
    return false;
  at = c;
  return true;
}

VertexLine readVertexLine(pc::DosFile& file, bool mapped) {
  VertexLine line;
  byteScan::Cursor at{file.buffered(), file.bufferEnd()};
  if (scanVertexLine(at, mapped, line)) {
    file.take(static_cast<size_t>(at.next - file.buffered()));
    return line;
  }
  WordStart colon;
  requireWordStarting(file, "Vertex", "Vertex");
  readInt(file);          // the vertex number
  scanWord(file, colon);  // the ':' after it
  line.x = readLabelledValue(file);
  line.y = readLabelledValue(file);
  line.z = readLabelledValue(file);
  if (mapped) {
    line.u = readLabelledValue(file);
    line.v = readLabelledValue(file);
  }
  return line;
}

// One face line: "Face", its number and the word after it, then the corners:
// everything up to 'A', the character after it, the index; then B and C.
struct FaceLine {
  int16_t a, b, c;
};

bool scanCorner(byteScan::Cursor& at, char letter, int16_t& index) {
  int skipped;
  int32_t value;
  if (!byteScan::skipPast(at, letter) || !byteScan::getc(at, skipped) ||
      !byteScan::readInt(at, value)) {
    return false;
  }
  index = static_cast<int16_t>(value);
  return true;
}

bool scanFaceLine(byteScan::Cursor& at, FaceLine& line) {
  byteScan::Cursor c = at;
  int32_t number;
  if (!byteScan::findWordStarting(c, "Face", 4) || !byteScan::readInt(c, number) ||
      !byteScan::skipWord(c) || !scanCorner(c, 'A', line.a) || !scanCorner(c, 'B', line.b) ||
      !scanCorner(c, 'C', line.c)) {
    return false;
  }
  at = c;
  return true;
}

FaceLine readFaceLine(pc::DosFile& file) {
  FaceLine line;
  byteScan::Cursor at{file.buffered(), file.bufferEnd()};
  if (scanFaceLine(at, line)) {
    file.take(static_cast<size_t>(at.next - file.buffered()));
    return line;
  }
  WordStart colon;
  requireWordStarting(file, "Face", "Face");
  readInt(file);          // the face number
  scanWord(file, colon);  // the ':' after it
  line.a = readCorner(file, 'A');
  line.b = readCorner(file, 'B');
  line.c = readCorner(file, 'C');
  return line;
}

// Step 3 of a section: the search for "Vertex", noting a "Mapped" word met on
// the way while the run asks for textures. Then the object's mode.
void decideMode(MeshObject& object, pc::DosFile& file, int16_t& shadingMode) {
  bool mapped = false;
  WordStart word;
  for (;;) {
    if (!scanWord(file, word)) stringNotFound("Vertex");
    if (word.startsWith("Vertex")) break;
    if (word.startsWith("Mapped") && shadingMode == kTextured) mapped = true;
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
                 int16_t& shadingMode, SceneRecord* record) {
  // The record's notes go to the part the caller began for this section.
  if (record != nullptr && record->parts.empty()) record = nullptr;
  requireWordStarting(sceneFile, "Vertices", "Vertices");
  const int16_t vertexTotal = readCount(sceneFile);
  pc::print("Object has %d vertices\n", vertexTotal);
  requireWordStarting(sceneFile, "Faces", "Faces");
  const int16_t faceTotal = readCount(sceneFile);
  pc::print("Object has %d faces\n", faceTotal);

  decideMode(object, sceneFile, shadingMode);
  requireWordStarting(sceneFile, "list:", "list");
  // The lists hold exactly what the counts promise: room for that many
  // records, taken only as the lines are read.
  object.vertices.reserve(object.vertices.size() +
                          static_cast<size_t>(std::max<int16_t>(vertexTotal, 0)));
  for (int16_t i = 0; i < vertexTotal; ++i) {
    const VertexLine line = readVertexLine(sceneFile, object.baseMode == kTextured);
    addVertex(object, line.x, line.z, line.y);
    setMapping(object.vertices.back(), line.u, line.v);
    if (record != nullptr && !(std::isfinite(line.u) && std::isfinite(line.v))) {
      record->parts.back().nonFiniteMappings.push_back(static_cast<uint32_t>(i));
    }
  }

  requireWordStarting(sceneFile, "Face", "Face");
  requireWordStarting(sceneFile, "list", "list");
  const int16_t vertices = vertexCount(object);
  auto isVertex = [vertices](int16_t index) { return index >= 0 && index < vertices; };
  int32_t skipped = 0;
  std::string materialName;
  object.faces.reserve(object.faces.size() + static_cast<size_t>(std::max<int16_t>(faceTotal, 0)));
  for (int16_t i = 0; i < faceTotal; ++i) {
    const auto [a, b, c] = readFaceLine(sceneFile);
    Face* face = nullptr;
    if (isVertex(a) && isVertex(b) && isVertex(c)) {
      addFaceByIndices(object, a, b, c);
      face = &object.faces.back();
    } else {
      ++skipped;
    }
    if (record != nullptr) {
      record->parts.back().faceLines.push_back({sceneFile.offset(), face != nullptr});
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
}
