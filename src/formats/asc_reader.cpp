// The top-level scan of a scene file: Tri-mesh sections, direct lights and
// cameras; every other word is passed over.
#include "formats/asc_reader.h"

#include <string>

#include "formats/scene_record.h"
#include "formats/text_scan.h"
#include "pc/pc.h"
#include "scene/scene.h"

namespace {

// Reads a scene file in one forward pass, handing each section to its own reader as its heading
// word turns up. When a record is given, beginPart notes the offset just after that word and
// endPart completes the last part added, so the two calls must stay paired around each reader. The
// readers take values strictly in file order.
void beginPart(SceneRecord* record, SceneRecord::Kind kind, const pc::DosFile& file) {
  if (record != nullptr) record->parts.push_back({kind, file.offset(), file.offset(), {}, {}});
}

void endPart(SceneRecord* record, const pc::DosFile& file) {
  if (record != nullptr) record->parts.back().end = file.offset();
}

}  // namespace

void readScene(Scene& scene, pc::DosFile& sceneFile, pc::DosFile* materialList,
               int16_t& shadingMode, SceneRecord* record) {
  // Each mesh may change shadingMode, so one that leaves it at 9 is remembered here; a later mesh
  // cannot undo that for the caller.
  bool textured = false;
  WordStart word;
  while (scanWord(sceneFile, word)) {
    if (word.is("Tri-mesh,")) {
      beginPart(record, SceneRecord::Kind::object, sceneFile);
      MeshObject* object = addMeshObject(scene);
      readTriMesh(*object, sceneFile, materialList, shadingMode, record);
      endPart(record, sceneFile);
      if (shadingMode == 9) textured = true;
    } else if (word.is("Direct")) {
      beginPart(record, SceneRecord::Kind::light, sceneFile);
      // Passes the heading's own colon, at which the first labelled read would otherwise stop.
      requireWordStarting(sceneFile, "Position:", "Position");
      readLight(scene, sceneFile);
      endPart(record, sceneFile);
    } else if (word.is("Camera")) {
      beginPart(record, SceneRecord::Kind::camera, sceneFile);
      requireWordStarting(sceneFile, "Position:", "Position");
      readCamera(scene, sceneFile);
      endPart(record, sceneFile);
    }
  }
  if (textured) shadingMode = 9;
  supplyDefaults(scene);
}

// The file gives X, Y, Z; the world keeps them as (X, Z, Y).
void readLight(Scene& scene, pc::DosFile& sceneFile) {
  // Read into locals because the order in which call arguments are evaluated is not fixed. A light
  // at 1, 2, 3 in the file is added as 1, 3, 2.
  const float x = readLabelledValue(sceneFile);
  const float y = readLabelledValue(sceneFile);
  const float z = readLabelledValue(sceneFile);
  addLight(scene, x, z, y);
}

void readCamera(Scene& scene, pc::DosFile& sceneFile) {
  const float px = readLabelledValue(sceneFile);
  const float py = readLabelledValue(sceneFile);
  const float pz = readLabelledValue(sceneFile);
  requireWordStarting(sceneFile, "Target:", "Target");
  const float tx = readLabelledValue(sceneFile);
  const float ty = readLabelledValue(sceneFile);
  const float tz = readLabelledValue(sceneFile);
  // Position and target swap Y and Z alike, so the viewing direction agrees with the rest of the
  // world.
  addCamera(scene, px, pz, py, tx, tz, ty);
}
