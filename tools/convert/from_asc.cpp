// Out of a scene file: read by the viewer's reader, then written by assimp.
#include <cstdio>

#include "assimp_writer.h"
#include "conversions.h"
#include "convert_error.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "staged_output.h"
#include "viewer_reading.h"

namespace convert {

// The faces and vertices of the whole scene are summed once here, for the check on an empty scene
// and for the closing summary line.
void convertFromAsc(const ConvertOptions& options, Progress& progress) {
  // Checked before any reading, so that an unknown output format fails at once and leaves no
  // folder behind.
  if (exportFormatFor(options.output).empty()) {
    throw ConvertError("cannot write " + options.output + ": unknown format");
  }
  progress.show("reading");
  ViewerReading reading(options.input);
  const Scene& scene = reading.scene();
  size_t faces = 0, vertices = 0;
  for (const MeshObject* object : scene.objects) {
    faces += object->faces.size();
    vertices += object->vertices.size();
  }
  if (faces == 0) {
    throw ConvertError("cannot convert " + options.input + ": it holds no faces to convert");
  }
  for (const std::string& warning : reading.warnings()) {
    std::fprintf(stderr, "trovak-convert: %s: %s\n", options.input.c_str(), warning.c_str());
  }
  progress.show("writing");
  // Until commit runs, an exception from the writer makes this object's destructor remove the
  // staged files.
  StagedOutput output(folderOf(options.output));
  writeWithAssimp(scene, options.output, output);
  // The summary is printed only after this, so it never reports a file that was not moved into
  // place.
  output.commit();
  progress.finish();
  std::printf("%s: %zu objects, %zu vertices, %zu faces, %zu lights, %zu cameras\n",
              options.output.c_str(), scene.objects.size(), vertices, faces, scene.lights.size(),
              scene.cameras.size());
}

}  // namespace convert
