// Scenes out of .asc, judged by outside readers: every offered format is
// read back by assimp's own reader with the scene's faces, box, names,
// lights and cameras where the format holds them; every glTF file passes
// Khronos' validator; every format comes back into .asc with the same
// vertices; writers that do not work, and scenes with numbers that are not
// finite, are refused with one line and nothing left behind.
#include <assimp/light.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "convert_fixture.h"
#include "formats/materials.h"
#include "material_colour.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "viewer_reading.h"

namespace {

using namespace convert_test;

struct Format {
  const char* extension;
  bool names;    // keeps the objects' names
  bool lights;   // and the lights'
  bool cameras;  // and the cameras'
  bool materials;
  bool zUp;       // assimp hands it over z up, as the file stands
  double digits;  // relative precision of the coordinates it stores
};

// What each format's writer keeps. STL and PLY hold no names; 3MF numbers
// its objects and stores six significant digits. 3DS files stand z up too,
// but assimp turns them to its y up itself.
const Format kFormats[] = {
    {"gltf", true, true, true, true, false, 1e-6},
    {"glb", true, true, true, true, false, 1e-6},
    {"dae", true, true, true, true, false, 1e-6},
    {"assbin", true, true, true, true, false, 1e-6},
    {"fbx", true, true, false, true, false, 1e-6},
    {"obj", true, false, false, true, false, 1e-6},
    {"3ds", true, false, false, true, false, 1e-6},
    {"x", true, false, false, false, false, 1e-6},
    {"3mf", false, false, false, false, true, 2e-5},
    {"stl", false, false, false, false, true, 1e-6},
    {"ply", false, false, false, false, false, 1e-6},
};

bool isGltf(const Format& format) { return std::string(format.extension).rfind("gl", 0) == 0; }

struct SceneFile {
  std::string path;
  std::string name;
};

std::vector<SceneFile> sceneFiles() {
  std::vector<SceneFile> files;
  const std::string data = std::string(TROVAK_SHARED_DATA) + "/asc/";
  for (const char* name : {"cube01.asc", "car01.asc", "hammer02.asc", "hammer03.asc",
                           "sphere01.asc", "TESTI.ASC", "UUSALKU.ASC", "CITY.ASC"}) {
    if (exists(data + name)) files.push_back({data + name, name});
  }
  const std::string samples = std::string(TROVAK_SOURCE_DIR) + "/samples/";
  for (const char* name : {"scene.asc", "textured.asc", "small.asc"}) {
    files.push_back({samples + name, name});
  }
  return files;
}

struct Point {
  double x, y, z;
};

// The scene as the viewer's reader holds it, in the axes assimp hands a
// format over in: the corners of its faces, its box, the faces the viewer
// can draw (those with a normal), its names, lights and cameras.
struct Expected {
  std::vector<Point> corners;  // each vertex that a face uses, once
  Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  size_t faces = 0;  // drawn
  size_t allFaces = 0;
  std::vector<std::string> objectNames, lightNames, cameraNames;
  std::set<std::string> materialNames;
  std::vector<Point> lights, cameras, cameraTargets;
};

// The viewer's world is the scene file's (X, Z, Y); y up is (X, Z, -Y).
Point inAxes(const Vector3& world, bool zUp) {
  if (zUp) return {world.x, world.z, world.y};
  return {world.x, world.y, -world.z};
}

Expected expected(const std::string& path, bool zUp = false) {
  auto yUp = [zUp](const Vector3& world) { return inAxes(world, zUp); };
  convert::ViewerReading reading(path);
  Expected out;
  for (const MeshObject* object : reading.scene().objects) {
    std::vector<bool> used(object->vertices.size());
    for (const Face& face : object->faces) {
      used[face.vertexA] = used[face.vertexB] = used[face.vertexC] = true;
      ++out.allFaces;
      const Vector3& normal = face.normalPoint.local;
      if (normal.x != 0.0f || normal.y != 0.0f || normal.z != 0.0f) ++out.faces;
    }
    for (size_t i = 0; i < used.size(); ++i) {
      if (!used[i]) continue;
      const Point p = yUp(object->vertices[i].local);
      out.corners.push_back(p);
      out.low = {std::min(out.low.x, p.x), std::min(out.low.y, p.y), std::min(out.low.z, p.z)};
      out.high = {std::max(out.high.x, p.x), std::max(out.high.y, p.y), std::max(out.high.z, p.z)};
    }
  }
  const convert::SceneDetails& details = reading.details();
  out.objectNames = details.objectNames;
  out.lightNames = details.lightNames;
  out.cameraNames = details.cameraNames;
  for (const std::vector<std::string>& faces : details.faceMaterials) {
    for (const std::string& name : faces)
      out.materialNames.insert(name.empty() ? "Untextured" : name);
  }
  for (const ScenePoint* light : reading.scene().lights) out.lights.push_back(yUp(light->world));
  for (const Camera* camera : reading.scene().cameras) {
    out.cameras.push_back(yUp(camera->position->world));
    out.cameraTargets.push_back(yUp(camera->target->world));
  }
  return out;
}

double extentOf(const Expected& e) {
  return std::max({std::fabs(e.low.x), std::fabs(e.low.y), std::fabs(e.low.z), std::fabs(e.high.x),
                   std::fabs(e.high.y), std::fabs(e.high.z), 1.0});
}

bool near(const Point& a, const Point& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

// What assimp's reader finds in a file, every mesh placed by its nodes.
struct Found {
  bool read = false;
  std::string error;
  size_t faces = 0;
  Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  std::set<std::string> nodeNames, materialNames;
  std::map<std::string, aiColor4D> colours;      // diffuse or base colour, by material
  std::map<std::string, std::string> textures;   // the diffuse texture's name, by material
  std::map<std::string, Point> lights, cameras;  // by name, placed by their nodes
  std::map<std::string, const aiLight*> lightRecords;
  std::map<std::string, float> cameraFar;
};

Point place(const aiMatrix4x4& m, const aiVector3D& p) {
  const aiVector3D q = m * p;
  return {q.x, q.y, q.z};
}

Found readBack(const std::string& path, Assimp::Importer& importer, bool gltf) {
  Found found;
  const aiScene* scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
  if (scene == nullptr || scene->mRootNode == nullptr) {
    found.error = importer.GetErrorString();
    return found;
  }
  found.read = true;
  std::map<std::string, aiMatrix4x4> nodeTransforms;
  std::vector<std::pair<const aiNode*, aiMatrix4x4>> nodes = {{scene->mRootNode, aiMatrix4x4()}};
  while (!nodes.empty()) {
    const auto [node, parent] = nodes.back();
    nodes.pop_back();
    const aiMatrix4x4 transform = parent * node->mTransformation;
    found.nodeNames.insert(node->mName.C_Str());
    nodeTransforms[node->mName.C_Str()] = transform;
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
      const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
      found.faces += mesh->mNumFaces;
      for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
        const Point p = place(transform, mesh->mVertices[v]);
        found.low = {std::min(found.low.x, p.x), std::min(found.low.y, p.y),
                     std::min(found.low.z, p.z)};
        found.high = {std::max(found.high.x, p.x), std::max(found.high.y, p.y),
                      std::max(found.high.z, p.z)};
      }
    }
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
      nodes.push_back({node->mChildren[i], transform});
    }
  }
  for (unsigned int i = 0; i < scene->mNumMaterials; ++i) {
    const aiMaterial& material = *scene->mMaterials[i];
    const std::string name = material.GetName().C_Str();
    found.materialNames.insert(name);
    aiColor4D colour;
    if (material.Get(AI_MATKEY_BASE_COLOR, colour) == AI_SUCCESS ||
        material.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) {
      found.colours[name] = colour;
    }
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS) {
      found.textures[name] = texture.C_Str();
    }
  }
  for (unsigned int i = 0; i < scene->mNumLights; ++i) {
    const aiLight* light = scene->mLights[i];
    const std::string name = light->mName.C_Str();
    found.lights[name] = place(nodeTransforms[name], light->mPosition);
    found.lightRecords[name] = light;
  }
  for (unsigned int i = 0; i < scene->mNumCameras; ++i) {
    const aiCamera* camera = scene->mCameras[i];
    const std::string name = camera->mName.C_Str();
    // assimp's glTF reader copies the node's translation into the camera's
    // own position as well: the node alone places it.
    found.cameras[name] = place(nodeTransforms[name], gltf ? aiVector3D() : camera->mPosition);
    found.cameraFar[name] = camera->mClipPlaneFar;
  }
  return found;
}

// Each scene in each format, written once for the test that first asks.
class Exports : public testing::Test {
 protected:
  static void SetUpTestSuite() { scratch_ = new ScratchFolder(); }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
    outcomes_.clear();
  }
  static const RunResult& outcome(const SceneFile& scene, const Format& format) {
    const std::string out = scene.name + "." + format.extension;
    auto known = outcomes_.find(out);
    if (known == outcomes_.end()) {
      known = outcomes_
                  .emplace(out, run(scratch_->path(),
                                    convertCommand(quoted(scene.path) + " out/" + out)))
                  .first;
    }
    return known->second;
  }
  static std::string written(const SceneFile& scene, const Format& format) {
    outcome(scene, format);
    return scratch_->path() + "/out/" + scene.name + "." + format.extension;
  }

  static ScratchFolder* scratch_;
  static std::map<std::string, RunResult> outcomes_;
};

ScratchFolder* Exports::scratch_ = nullptr;
std::map<std::string, RunResult> Exports::outcomes_;

TEST_F(Exports, AssimpReadsBackTheFacesBoxNamesLightsAndCameras) {
  for (const SceneFile& scene : sceneFiles()) {
    for (const Format& format : kFormats) {
      SCOPED_TRACE(scene.name + " as ." + format.extension);
      const Expected want = expected(scene.path, format.zUp);
      const double tolerance = 10 * format.digits * extentOf(want);
      ASSERT_EQ(outcome(scene, format).status, 0) << outcome(scene, format).err;
      Assimp::Importer importer;
      const Found got = readBack(written(scene, format), importer, isGltf(format));
      ASSERT_TRUE(got.read) << got.error;
      EXPECT_EQ(got.faces, want.allFaces);
      EXPECT_TRUE(near(got.low, want.low, tolerance))
          << got.low.x << " " << got.low.y << " " << got.low.z;
      EXPECT_TRUE(near(got.high, want.high, tolerance))
          << got.high.x << " " << got.high.y << " " << got.high.z;
      if (format.names) {
        for (const std::string& name : want.objectNames) {
          if (!name.empty()) {
            EXPECT_EQ(got.nodeNames.count(name), 1u) << name;
          }
        }
      }
      if (format.lights) {
        ASSERT_EQ(got.lights.size(), want.lights.size());
        for (size_t k = 0; k < want.lightNames.size(); ++k) {
          const auto light = got.lights.find(want.lightNames[k]);
          ASSERT_NE(light, got.lights.end()) << want.lightNames[k];
          EXPECT_TRUE(near(light->second, want.lights[k], tolerance));
        }
      } else {
        EXPECT_EQ(got.lights.size(), 0u);
      }
      if (format.cameras) {
        ASSERT_EQ(got.cameras.size(), want.cameras.size());
        for (size_t k = 0; k < want.cameraNames.size(); ++k) {
          const auto camera = got.cameras.find(want.cameraNames[k]);
          ASSERT_NE(camera, got.cameras.end()) << want.cameraNames[k];
          EXPECT_TRUE(near(camera->second, want.cameras[k], tolerance));
          // Everything in the scene lies within the camera's far plane.
          const Point& eye = camera->second;
          for (const Point& corner : {want.low, want.high}) {
            EXPECT_GT(got.cameraFar.at(want.cameraNames[k]),
                      std::hypot(corner.x - eye.x, corner.y - eye.y, corner.z - eye.z));
          }
        }
      }
    }
  }
}

// Each material of the scene file by its name, in its spelled colour, with
// the image textures.dat gives it.
TEST_F(Exports, MaterialsKeepTheirNamesColoursAndImages) {
  for (const SceneFile& scene : sceneFiles()) {
    const Expected want = expected(scene.path);
    for (const Format& format : kFormats) {
      if (!format.materials) continue;
      SCOPED_TRACE(scene.name + " as ." + format.extension);
      Assimp::Importer importer;
      const Found got = readBack(written(scene, format), importer, isGltf(format));
      ASSERT_TRUE(got.read) << got.error;
      // assimp's 3DS writer puts each material's number after its name.
      auto stored = [&](const std::string& name) {
        if (std::string(format.extension) != "3ds") return name;
        for (const std::string& found : got.materialNames) {
          if (found.rfind(name + "_", 0) == 0 &&
              found.find_first_not_of("0123456789", name.size() + 1) == std::string::npos) {
            return found;
          }
        }
        return name;
      };
      for (const std::string& wanted : want.materialNames) {
        const std::string name = stored(wanted);
        ASSERT_EQ(got.materialNames.count(name), 1u) << name;
        const std::optional<convert::Colour> spelled = convert::spelledColour(wanted);
        if (spelled) {
          ASSERT_EQ(got.colours.count(name), 1u) << name;
          EXPECT_NEAR(got.colours.at(name).r, spelled->red, 1e-6) << name;
          EXPECT_NEAR(got.colours.at(name).g, spelled->green, 1e-6) << name;
          EXPECT_NEAR(got.colours.at(name).b, spelled->blue, 1e-6) << name;
        }
      }
      // The samples' textured materials come with their images.
      for (const char* textured : {"CHECKER", "BRICKS"}) {
        if (want.materialNames.count(textured) == 0) continue;
        EXPECT_EQ(got.textures.count(stored(textured)), 1u) << textured;
      }
    }
  }
}

TEST_F(Exports, ColladaLightsDoNotFallOff) {
  for (const SceneFile& scene : sceneFiles()) {
    SCOPED_TRACE(scene.name);
    Assimp::Importer importer;
    const Found got = readBack(written(scene, kFormats[2]), importer, false);
    ASSERT_TRUE(got.read) << got.error;
    ASSERT_FALSE(got.lightRecords.empty());
    for (const auto& [name, light] : got.lightRecords) {
      EXPECT_EQ(light->mAttenuationConstant, 1.0f) << name;
      EXPECT_EQ(light->mAttenuationLinear, 0.0f) << name;
      EXPECT_EQ(light->mAttenuationQuadratic, 0.0f) << name;
    }
  }
}

TEST_F(Exports, EveryGltfFilePassesKhronosValidator) {
  const std::string validator = std::string(TROVAK_SOURCE_DIR) + "/tests/convert/validate_gltf.mjs";
  if (!exists(std::string(TROVAK_SOURCE_DIR) + "/tests/convert/node_modules/gltf-validator")) {
    GTEST_SKIP() << "gltf-validator is not installed (npm ci in tests/convert)";
  }
  std::string command = "node " + quoted(validator);
  size_t files = 0;
  for (const SceneFile& scene : sceneFiles()) {
    for (const Format& format : kFormats) {
      if (!isGltf(format)) continue;
      command += ' ';
      command += quoted(written(scene, format));
      ++files;
    }
  }
  const RunResult report = run(scratch_->path(), command);
  EXPECT_EQ(report.status, 0) << report.out << report.err;
  size_t clean = 0;
  for (size_t at = report.out.find(" errors 0 "); at != std::string::npos;
       at = report.out.find(" errors 0 ", at + 1)) {
    ++clean;
  }
  EXPECT_EQ(clean, files) << report.out;
}

// Into .asc again: every vertex that a face uses comes back where it was,
// within what the format stores.
TEST_F(Exports, EveryFormatComesBackToTheSameVertices) {
  for (const SceneFile& scene : sceneFiles()) {
    const Expected want = expected(scene.path);
    for (const Format& format : kFormats) {
      SCOPED_TRACE(scene.name + " through ." + format.extension);
      ASSERT_EQ(outcome(scene, format).status, 0) << outcome(scene, format).err;
      const std::string back = "back-" + std::string(format.extension) + "/" + scene.name;
      const RunResult result = run(scratch_->path(), convertCommand(quoted(written(scene, format)) +
                                                                    " --no-fit " + quoted(back)));
      ASSERT_EQ(result.status, 0) << result.err;
      const Expected got = expected(scratch_->path() + "/" + back);
      EXPECT_EQ(got.faces, want.faces);
      const double tolerance = format.digits * extentOf(want);
      size_t missing = 0;
      for (const Point& corner : want.corners) {
        const bool found = std::any_of(got.corners.begin(), got.corners.end(),
                                       [&](const Point& p) { return near(p, corner, tolerance); });
        if (!found && ++missing <= 3) {
          ADD_FAILURE() << "vertex (" << corner.x << ", " << corner.y << ", " << corner.z
                        << ") did not come back";
        }
      }
      EXPECT_EQ(missing, 0u);
      for (const Point& p : got.corners) {
        EXPECT_TRUE(p.x >= want.low.x - tolerance && p.x <= want.high.x + tolerance &&
                    p.y >= want.low.y - tolerance && p.y <= want.high.y + tolerance &&
                    p.z >= want.low.z - tolerance && p.z <= want.high.z + tolerance);
      }
    }
  }
}

// The box of the scene file's own coordinates (X, Y, Z), as the viewer's
// world (X, Z, Y) holds them.
struct Box {
  Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void add(double x, double y, double z) {
    low = {std::min(low.x, x), std::min(low.y, y), std::min(low.z, z)};
    high = {std::max(high.x, x), std::max(high.y, y), std::max(high.z, z)};
  }
};

Box fileBox(const std::string& path) {
  const Expected scene = expected(path, true);
  Box box;
  for (const Point& p : scene.corners) box.add(p.x, p.y, p.z);
  return box;
}

template <typename T>
T little(const std::string& bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The vertex lists (chunk 0x4110) of a 3DS file, read chunk by chunk.
void add3dsVertices(const std::string& bytes, size_t begin, size_t end, Box& box) {
  for (size_t at = begin; at + 6 <= end;) {
    const uint16_t id = little<uint16_t>(bytes, at);
    const uint32_t length = little<uint32_t>(bytes, at + 2);
    if (length < 6 || at + length > end) return;
    if (id == 0x4D4D || id == 0x3D3D || id == 0x4100) {
      add3dsVertices(bytes, at + 6, at + length, box);
    } else if (id == 0x4000) {
      const size_t name = bytes.find('\0', at + 6);
      add3dsVertices(bytes, name + 1, at + length, box);
    } else if (id == 0x4110) {
      const uint16_t count = little<uint16_t>(bytes, at + 6);
      for (size_t i = 0; i < count; ++i) {
        const size_t v = at + 8 + i * 12;
        box.add(little<float>(bytes, v), little<float>(bytes, v + 4), little<float>(bytes, v + 8));
      }
    }
    at += length;
  }
}

// The corners of a binary STL file's triangles.
Box stlBox(const std::string& bytes) {
  Box box;
  const uint32_t count = little<uint32_t>(bytes, 80);
  for (size_t i = 0; i < count && 84 + (i + 1) * 50 <= bytes.size(); ++i) {
    for (size_t corner = 0; corner < 3; ++corner) {
      const size_t v = 84 + i * 50 + 12 + corner * 12;
      box.add(little<float>(bytes, v), little<float>(bytes, v + 4), little<float>(bytes, v + 8));
    }
  }
  return box;
}

// Read as the files themselves stand, without assimp's turns: 3DS and STL
// z up in the scene file's own coordinates, glTF y up with the file's -Y
// as its z, COLLADA saying y up.
TEST_F(Exports, EachFormatStandsInItsOwnAxes) {
  for (const SceneFile& scene : sceneFiles()) {
    SCOPED_TRACE(scene.name);
    const Box own = fileBox(scene.path);
    const double tolerance =
        1e-6 * std::max({std::fabs(own.low.x), std::fabs(own.low.y), std::fabs(own.low.z),
                         std::fabs(own.high.x), std::fabs(own.high.y), std::fabs(own.high.z), 1.0});
    const auto format = [](const char* extension) {
      return *std::find_if(std::begin(kFormats), std::end(kFormats),
                           [&](const Format& f) { return std::string(f.extension) == extension; });
    };
    Box threeDs;
    const std::string bytes = fileText(written(scene, format("3ds")));
    add3dsVertices(bytes, 0, bytes.size(), threeDs);
    EXPECT_TRUE(near(threeDs.low, own.low, tolerance) && near(threeDs.high, own.high, tolerance))
        << threeDs.low.y << " " << threeDs.high.z;
    const Box stl = stlBox(fileText(written(scene, format("stl"))));
    EXPECT_TRUE(near(stl.low, own.low, tolerance) && near(stl.high, own.high, tolerance));
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, written(scene, format("glb"))))
        << error;
    Box gltf;
    for (const tinygltf::Mesh& mesh : model.meshes) {
      for (const tinygltf::Primitive& primitive : mesh.primitives) {
        const tinygltf::Accessor& positions = model.accessors[primitive.attributes.at("POSITION")];
        gltf.add(positions.minValues[0], positions.minValues[1], positions.minValues[2]);
        gltf.add(positions.maxValues[0], positions.maxValues[1], positions.maxValues[2]);
      }
    }
    EXPECT_TRUE(near(gltf.low, {own.low.x, own.low.z, -own.high.y}, tolerance) &&
                near(gltf.high, {own.high.x, own.high.z, -own.low.y}, tolerance));
    EXPECT_NE(fileText(written(scene, format("dae"))).find("<up_axis>Y_UP</up_axis>"),
              std::string::npos);
  }
}

// The distance of p from the line through a and b.
double offLine(const Point& p, const Point& a, const Point& b) {
  const Point d{b.x - a.x, b.y - a.y, b.z - a.z}, q{p.x - a.x, p.y - a.y, p.z - a.z};
  const double t = (q.x * d.x + q.y * d.y + q.z * d.z) / (d.x * d.x + d.y * d.y + d.z * d.z);
  return std::hypot(q.x - t * d.x, q.y - t * d.y, q.z - t * d.z);
}

// Into .asc again from every format that holds cameras: each camera looks
// along the line it looked along, the same from each of them (the lens
// read back as it was written, whichever way assimp's reader gives it).
TEST_F(Exports, CamerasComeBackOnTheirLineOfSightFromEveryFormat) {
  for (const SceneFile& scene : sceneFiles()) {
    const Expected want = expected(scene.path);
    std::vector<Expected> returned;
    for (const Format& format : kFormats) {
      if (!format.cameras) continue;
      SCOPED_TRACE(scene.name + " through ." + format.extension);
      const std::string back = "cameras-" + std::string(format.extension) + "/" + scene.name;
      const RunResult result = run(scratch_->path(), convertCommand(quoted(written(scene, format)) +
                                                                    " --no-fit " + quoted(back)));
      ASSERT_EQ(result.status, 0) << result.err;
      returned.push_back(expected(scratch_->path() + "/" + back));
      const Expected& got = returned.back();
      ASSERT_EQ(got.cameras.size(), want.cameras.size());
      const double tolerance = 1e-4 * extentOf(want);
      for (size_t k = 0; k < want.cameras.size(); ++k) {
        EXPECT_LT(offLine(got.cameras[k], want.cameras[k], want.cameraTargets[k]), tolerance);
        EXPECT_LT(offLine(got.cameraTargets[k], want.cameras[k], want.cameraTargets[k]), tolerance);
        EXPECT_TRUE(near(got.cameras[k], returned.front().cameras[k], tolerance));
      }
    }
  }
}

}  // namespace
