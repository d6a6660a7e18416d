// The converter's own code on scenes as the model library hands them over:
// the fuzzer's bytes become the converter's model records (meshes of any
// size, faces of one material or of several, materials with and without
// image textures, repeated, mirrored or clamped, lights, cameras, names, with
// huge, tiny, degenerate and non-finite numbers), which go through the steps
// of a conversion into a scene file: baking repeated textures, simplifying,
// fitting, cleaning, merging materials, splitting objects to the viewer's
// limits, the limits themselves, texture fitting and quantising, the TGA and
// ASC writers. Whatever they write is read back by the viewer's own readers, from
// memory: every object, vertex and face the converter wrote must be read,
// every image must come back with its size and pixels. A step may refuse
// the scene (ConvertError); a crash, a sanitizer report, a scene or image the
// viewer cannot read, or one that reads back otherwise, is a finding.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asc_writer.h"
#include "convert_error.h"
#include "decimate.h"
#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "formats/tga.h"
#include "image_decoder.h"
#include "material_merge.h"
#include "materials_file.h"
#include "mesh_cleanup.h"
#include "model.h"
#include "object_split.h"
#include "pc/pc.h"
#include "scene/mesh_object.h"
#include "scene/model_store.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "scene_fit.h"
#include "scene_names.h"
#include "support/test_machine.h"
#include "texture_palette.h"
#include "texture_tiling.h"
#include "tga_writer.h"
#include "viewer_limits.h"

namespace {

using convert::Model;

// Numbers as a damaged or unusual model holds them: ordinary ones, and the
// edges of 32-bit and 64-bit floats.
double number(FuzzedDataProvider& bytes) {
  static const double kEdges[] = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1e-45,
                                  1e-38,
                                  1e-7,
                                  16384.0,
                                  32767.0,
                                  1e7,
                                  1e30,
                                  3.4e38,
                                  1e39,
                                  -1e39,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
  const uint8_t kind = bytes.ConsumeIntegral<uint8_t>();
  if (kind < 160) return static_cast<double>(static_cast<int8_t>(bytes.ConsumeIntegral<uint8_t>()));
  if (kind < 200) return bytes.ConsumeFloatingPointInRange(-1000.0, 1000.0);
  if (kind < 230) return kEdges[bytes.ConsumeIntegralInRange<size_t>(0, std::size(kEdges) - 1)];
  return bytes.ConsumeFloatingPoint<double>();
}

// Colours arrive clamped to 0 to 1 by the converter's reader.
double level(FuzzedDataProvider& bytes) { return bytes.ConsumeIntegral<uint8_t>() / 255.0; }

convert::Point point(FuzzedDataProvider& bytes) {
  convert::Point p;
  p.x = number(bytes);
  p.y = number(bytes);
  p.z = number(bytes);
  return p;
}

// How many: mostly few, sometimes many (the sides of the viewer's 16-bit
// counters), the many made cheaply from a pattern of the input.
size_t count(FuzzedDataProvider& bytes, size_t few, size_t many) {
  const uint8_t kind = bytes.ConsumeIntegral<uint8_t>();
  if (kind < 250) return kind % (few + 1);
  return bytes.ConsumeIntegralInRange<size_t>(many - 100, many + 100);
}

convert::Material material(FuzzedDataProvider& bytes) {
  convert::Material made;
  made.name = bytes.ConsumeRandomLengthString(48);
  made.diffuse = {level(bytes), level(bytes), level(bytes)};
  const convert::Wrap wraps[] = {convert::Wrap::repeat, convert::Wrap::mirroredRepeat,
                                 convert::Wrap::clamp};
  made.wrapU = wraps[bytes.ConsumeIntegralInRange<size_t>(0, 2)];
  made.wrapV = wraps[bytes.ConsumeIntegralInRange<size_t>(0, 2)];
  if (bytes.ConsumeBool()) {
    convert::RgbaImage image;
    const bool large = bytes.ConsumeIntegral<uint8_t>() >= 240;
    image.width = bytes.ConsumeIntegralInRange<int>(1, large ? 600 : 24);
    image.height = bytes.ConsumeIntegralInRange<int>(1, large ? 600 : 24);
    const std::vector<uint8_t> pattern = bytes.ConsumeBytes<uint8_t>(64);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) {
      image.rgba[i] = pattern.empty() ? uint8_t(i * 37) : pattern[i % pattern.size()];
    }
    // As the library's images arrive: decoded and fitted to the viewer.
    made.texture = convert::fitTexture(image);
  }
  return made;
}

convert::Mesh mesh(FuzzedDataProvider& bytes, size_t materials, convert::UniqueNames& names) {
  convert::Mesh made;
  made.name = names.add(bytes.ConsumeRandomLengthString(80), "Object");
  // Most meshes are of one material; some change it face by face.
  const bool mixed = bytes.ConsumeIntegral<uint8_t>() >= 200;
  const int material = static_cast<int>(bytes.ConsumeIntegralInRange<size_t>(0, materials - 1));
  const size_t vertices = count(bytes, 40, 32767);
  // A few vertices from the input, the rest repeating them nudged, so that
  // many vertices cost few bytes.
  const size_t given = std::min<size_t>(vertices, 40);
  for (size_t i = 0; i < vertices; ++i) {
    convert::Vertex vertex;
    if (i < given) {
      vertex.position = point(bytes);
      vertex.u = number(bytes);
      vertex.v = number(bytes);
    } else {
      vertex = made.vertices[i % given];
      vertex.position.x += static_cast<double>(i);
      vertex.position.y += static_cast<double>(i % 7);
    }
    made.vertices.push_back(vertex);
  }
  if (vertices == 0) return made;
  const size_t faces = count(bytes, 60, 32767);
  for (size_t i = 0; i < faces; ++i) {
    convert::Triangle face;
    face.material = material;
    if (mixed && bytes.remaining_bytes() > 0) {
      face.material = static_cast<int>(bytes.ConsumeIntegralInRange<size_t>(0, materials - 1));
    }
    for (size_t corner = 0; corner < 3; ++corner) {
      face[corner] =
          bytes.remaining_bytes() > 0
              ? bytes.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(vertices - 1))
              : static_cast<uint32_t>((i * 3 + corner) % vertices);
    }
    made.faces.push_back(face);
  }
  return made;
}

Model modelFrom(FuzzedDataProvider& bytes) {
  Model model;
  model.ambient = {level(bytes), level(bytes), level(bytes)};
  const size_t materials = 1 + bytes.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < materials; ++i) model.materials.push_back(material(bytes));
  convert::UniqueNames meshNames(64), lightNames(64), cameraNames(64);
  const size_t meshes = 1 + bytes.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < meshes; ++i) model.meshes.push_back(mesh(bytes, materials, meshNames));
  const size_t lights = bytes.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < lights; ++i) {
    convert::Light light;
    light.name = lightNames.add(bytes.ConsumeRandomLengthString(20), "Light");
    light.position = point(bytes);
    light.colour = {level(bytes), level(bytes), level(bytes)};
    model.lights.push_back(light);
  }
  const size_t cameras = bytes.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < cameras; ++i) {
    convert::CameraPlacement camera;
    camera.name = cameraNames.add(bytes.ConsumeRandomLengthString(20), "Camera");
    camera.position = point(bytes);
    camera.target = point(bytes);
    model.cameras.push_back(camera);
  }
  return model;
}

pc::TestMachine& theMachine() {
  static pc::TestMachine* machine = new pc::TestMachine;
  return *machine;
}

// The scene read back in shading mode 9 with its material list and images,
// all from memory; the counts must be those written.
void readBack(const Model& model, const std::string& scene,
              std::map<std::string, std::vector<uint8_t>> files) {
  pc::TestMachine& machine = theMachine();
  machine.useFiles(std::move(files));
  releaseSceneModel();
  releaseMaterialTable();
  scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  createMaterialTable();
  std::unique_ptr<pc::DosFile> materialList = pc::dosOpen("textures.dat", false);
  if (!materialList) abort();
  pc::DosFile sceneFile(std::vector<uint8_t>(scene.begin(), scene.end()));
  Scene* read = createScene();
  int16_t shadingMode = 9;
  try {
    readScene(*read, sceneFile, materialList.get(), shadingMode);
  } catch (const pc::ProgramExit& exit) {
    std::fprintf(stderr, "the viewer did not read the converted scene (status %d): %s\n",
                 exit.status, machine.output().c_str());
    abort();
  }
  if (read->objects.size() != model.meshes.size()) abort();
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    if (read->objects[i]->vertices.size() != model.meshes[i].vertices.size()) abort();
    if (read->objects[i]->faces.size() != model.meshes[i].faces.size()) abort();
  }
  if (read->lights.size() < model.lights.size()) abort();
  if (std::getenv("TROVAK_FUZZ_VERBOSE") != nullptr) {
    std::fprintf(stderr, "read back: %zu objects, %zu materials, %zu lights, %zu cameras\n",
                 read->objects.size(), model.materials.size(), read->lights.size(),
                 read->cameras.size());
  }
  releaseMaterialTable();
  releaseSceneModel();
  machine.clearRecords();
}

void checkImage(const std::string& name, const std::vector<uint8_t>& bytes,
                const convert::IndexedImage& image) {
  theMachine().useFiles({{name, bytes}});
  TextureImage read{};
  if (readTga(name.c_str(), read) != 0) abort();
  if (read.header.width != image.width || read.header.height != image.height) abort();
  // Rows are stored bottom row first; the reader keeps file order.
  for (int row = 0; row < image.height; ++row) {
    for (int x = 0; x < image.width; ++x) {
      if (read.pixels[size_t(image.height - 1 - row) * image.width + x] !=
          image.indices[size_t(row) * image.width + x]) {
        abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider bytes(data, size);
  const uint8_t steps = bytes.ConsumeIntegral<uint8_t>();
  const size_t decimateTo = (steps & 1) ? bytes.ConsumeIntegralInRange<size_t>(1, 400) : 0;
  Model model = modelFrom(bytes);
  try {
    convert::bakeRepeats(model);
    if (decimateTo == 0 && convert::objectsOnceSplit(model) > convert::kMaxCount) return 0;
    if (decimateTo > 0) convert::decimate(model, decimateTo);
    if (steps & 2) convert::fitToView(model);
    for (convert::Mesh& mesh : model.meshes) {
      convert::dropDegenerateFaces(mesh);
      convert::dropUnusedVertices(mesh);
    }
    // Meshes left without faces go, and materials drawn alike become one,
    // as a conversion leaves them.
    std::erase_if(model.meshes, [](const convert::Mesh& mesh) { return mesh.faces.empty(); });
    convert::mergeIdenticalMaterials(model);
    if (model.meshes.empty()) return 0;
    convert::splitToLimits(model);
    if (model.meshes.size() > convert::kMaxCount) return 0;
    convert::checkViewerLimits(model);
    std::vector<convert::RgbaImage> images;
    for (const convert::Material& material : model.materials) {
      images.push_back(convert::drawnImage(material));
    }
    const convert::QuantisedTextures textures = convert::quantiseTextures(images);
    if (textures.images.size() != images.size()) abort();

    std::map<std::string, std::vector<uint8_t>> files;
    convert::UniqueNames materialNames(31);
    std::vector<std::string> names;
    std::vector<convert::MaterialEntry> entries;
    for (size_t i = 0; i < model.materials.size(); ++i) {
      names.push_back(
          materialNames.add(model.materials[i].name, "MATERIAL" + std::to_string(i + 1)));
      const std::string imageFile = "M_" + std::to_string(i + 1) + ".TGA";
      entries.push_back({names.back(), imageFile});
      const std::string tga = convert::tgaFileBytes(textures.images[i], textures.palette);
      std::vector<uint8_t> tgaBytes(tga.begin(), tga.end());
      checkImage(imageFile, tgaBytes, textures.images[i]);
      files[imageFile] = std::move(tgaBytes);
    }
    const std::string list = convert::materialListText(entries, std::nullopt);
    files["textures.dat"] = std::vector<uint8_t>(list.begin(), list.end());
    readBack(model, convert::ascText(model, names), std::move(files));
  } catch (const convert::ConvertError& refused) {
    // A step refused the scene with its message, as a conversion would.
    if (std::getenv("TROVAK_FUZZ_VERBOSE") != nullptr) {
      std::fprintf(stderr, "refused: %s\n", refused.what());
    }
  }
  return 0;
}
