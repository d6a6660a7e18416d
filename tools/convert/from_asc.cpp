// Out of a scene file: read by the viewer's reader, with the names and
// materials the file gives, then written by tinygltf (glTF) or assimp.
#include <cstdio>

#include "assimp_writer.h"
#include "conversions.h"
#include "convert_error.h"
#include "export_formats.h"
#include "export_scene.h"
#include "gltf_writer.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "staged_output.h"
#include "viewer_reading.h"

namespace convert {

// The output's format is looked up before the input is read, so an unknown extension fails at once
// and the reader does no work for it.
void convertFromAsc(const ConvertOptions& options, Progress& progress) {
  const ExportFormat* format = exportFormatFor(options.output);
  if (format == nullptr) {
    throw ConvertError("cannot write " + options.output +
                       ": unknown format (trovak-convert writes " + exportExtensionList() + ")");
  }
  progress.show("reading");
  ViewerReading reading(options.input);
  const Scene& scene = reading.scene();
  // Both sums come from the scene as read; the face count also decides whether there is anything
  // to convert.
  size_t faces = 0, vertices = 0;
  for (const MeshObject* object : scene.objects) {
    faces += object->faces.size();
    vertices += object->vertices.size();
  }
  if (faces == 0) {
    throw ConvertError("cannot convert " + options.input + ": it holds no faces to convert");
  }
  ExportScene exported;
  // Caught only to put the input's name in front of exportScene's own message.
  try {
    exported = exportScene(scene, reading.details(), format->up);
  } catch (const ConvertError& error) {
    throw ConvertError("cannot convert " + options.input + ": " + error.what());
  }
  // The warnings wait until exportScene has succeeded, so a scene refused above prints its error
  // alone.
  for (const std::string& warning : reading.warnings()) {
    std::fprintf(stderr, "trovak-convert: %s: %s\n", options.input.c_str(), warning.c_str());
  }
  progress.show("writing");
  StagedOutput output(folderOf(options.output));
  if (format->writer == Writer::gltf) {
    writeGltf(exported, format->binary, options.output, output);
  } else {
    writeWithAssimp(exported, *format, options.output, output);
  }
  // Reached only when the chosen writer returned; a throw from either one skips the commit.
  output.commit();
  progress.finish();
  // Lights and cameras count as 0 when the format cannot carry them, whatever the scene holds.
  std::printf("%s: %zu objects, %zu vertices, %zu faces, %zu materials, %zu lights, %zu cameras\n",
              options.output.c_str(), scene.objects.size(), vertices, faces,
              exported.materials.size(), format->lights ? scene.lights.size() : size_t{0},
              format->cameras ? scene.cameras.size() : size_t{0});
}

}  // namespace convert
