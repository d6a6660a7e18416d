// Into a scene file: read, simplify, fit, clean, check the viewer's limits,
// then write the scene, the material list, the textures and the LiteTable
// file together.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "../litetable_rule.h"
#include "../tga_palette.h"
#include "asc_writer.h"
#include "assimp_reader.h"
#include "conversions.h"
#include "convert_error.h"
#include "decimate.h"
#include "decimate_hint.h"
#include "material_merge.h"
#include "materials_file.h"
#include "mesh_cleanup.h"
#include "object_split.h"
#include "scene_fit.h"
#include "scene_names.h"
#include "staged_output.h"
#include "texture_palette.h"
#include "texture_tiling.h"
#include "viewer_limits.h"

namespace convert {
namespace {

// Meshes left without faces go, and materials no face uses with them;
// materials the viewer would draw alike become one.
void dropEmptyParts(Model& model) {
  std::erase_if(model.meshes, [](const Mesh& mesh) { return mesh.faces.empty(); });
  mergeIdenticalMaterials(model);
}

std::optional<std::string> existingText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stem that the side files are named after: the scene file's name
// without its extension, as one word.
std::string sideFileStem(const std::string& output) {
  std::string stem = nameOf(output);
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  for (char& c : stem) {
    if (c == '.') c = '_';
  }
  stem = cleanName(stem);
  return stem.empty() ? "scene" : stem;
}

// Whether an image file is one this writes for the stem: STEM_N.TGA.
bool isOurImage(const std::string& file, const std::string& stem) {
  if (file.size() <= stem.size() + 5 || file.compare(0, stem.size() + 1, stem + "_") != 0)
    return false;
  if (file.compare(file.size() - 4, 4, ".TGA") != 0) return false;
  const std::string number = file.substr(stem.size() + 1, file.size() - stem.size() - 5);
  return !number.empty() &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void refuseTooManyObjects(const Model& model, const std::string& input) {
  const size_t fits = decimateThatFits(model);
  throw ConvertError("cannot convert " + input + ": the scene has " +
                     std::to_string(objectsOnceSplit(model)) +
                     " objects: the viewer holds at most 32767" +
                     (fits > 0 ? "; --decimate " + std::to_string(fits) + " makes it fit" : ""));
}

}  // namespace

bool isAscName(const std::string& path) {
  const std::string name = nameOf(path);
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".asc";
}

void convertToAsc(const ConvertOptions& options, Progress& progress) {
  Model model = readWithAssimp(options.input, options.up, progress);
  bakeRepeats(model);
  // Refused before anything is simplified, so that the --decimate offered is
  // tried on the scene as the run with it will meet it.
  if (options.decimateTo == 0 && objectsOnceSplit(model) > kMaxCount) {
    refuseTooManyObjects(model, options.input);
  }
  if (options.decimateTo > 0) {
    progress.show("simplifying");
    decimate(model, options.decimateTo);
  }
  if (options.fit) fitToView(model);
  for (Mesh& mesh : model.meshes) {
    dropDegenerateFaces(mesh);
    dropUnusedVertices(mesh);
  }
  dropEmptyParts(model);
  if (model.meshes.empty()) {
    throw ConvertError("cannot convert " + options.input + ": it holds no triangles to convert");
  }
  splitToLimits(model);
  if (model.meshes.size() > kMaxCount) refuseTooManyObjects(model, options.input);
  checkViewerLimits(model);

  // Every material becomes a texture, an image of its colour where it has no
  // image of its own, so that the whole scene is drawn textured and lit in
  // the viewer's shading mode 9.
  progress.show("quantising the textures");
  std::vector<RgbaImage> images;
  for (const Material& material : model.materials) images.push_back(drawnImage(material));
  const QuantisedTextures textures = quantiseTextures(images);

  StagedOutput output(folderOf(options.output));
  const std::string stem = sideFileStem(options.output);
  UniqueNames materialNames(31);
  // Another scene's materials in the same folder keep their names: ours take
  // others where they would meet.
  const std::optional<std::string> existingList = existingText(output.finalPath("textures.dat"));
  if (existingList) {
    for (const MaterialEntry& entry : materialListEntries(*existingList)) {
      if (!isOurImage(entry.imageFile, stem)) materialNames.reserve(entry.name);
    }
  }
  std::vector<std::string> names;
  std::vector<MaterialEntry> entries;
  for (size_t i = 0; i < model.materials.size(); ++i) {
    const std::string name =
        materialNames.add(model.materials[i].name, "MATERIAL" + std::to_string(i + 1));
    const std::string imageFile = stem + "_" + std::to_string(i + 1) + ".TGA";
    names.push_back(name);
    entries.push_back({name, imageFile});
    output.write(imageFile, tgaFileBytes(textures.images[i], textures.palette));
  }
  output.write("textures.dat", materialListText(entries, existingList));

  // The LiteTable file of the first material, as make_litetable makes it
  // from that image.
  litetable::Palette6 palette;
  if (!litetable::readTgaPalette(output.stagedPath(entries[0].imageFile), palette)) {
    throw ConvertError("cannot read back " + output.finalPath(entries[0].imageFile));
  }
  const std::vector<uint8_t> table = litetable::buildTable(palette);
  const std::string tableName =
      entries[0].imageFile.substr(0, entries[0].imageFile.find('.')) + ".dat";
  output.write(tableName, std::string(table.begin(), table.end()));

  progress.show("writing");
  output.write(nameOf(options.output), ascText(model, names));
  output.commit();
  progress.finish();

  size_t vertices = 0;
  for (const Mesh& mesh : model.meshes) vertices += mesh.vertices.size();
  std::printf("%s: %zu objects, %zu vertices, %zu faces, %zu materials, %zu lights, %zu cameras\n",
              options.output.c_str(), model.meshes.size(), vertices, faceTotal(model),
              model.materials.size(), model.lights.size(), model.cameras.size());
}

}  // namespace convert
