#include "assimp_reader.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "convert_error.h"
#include "host/dos_lookup.h"
#include "image_decoder.h"
#include "mesh_cleanup.h"
#include "scene_names.h"
#include "staged_output.h"
#include "up_axis.h"

namespace convert {
namespace {

// Passes Assimp's progress on to the converter's display. It holds a reference, so the Progress
// must outlive the importer that owns this handler.
class AssimpProgress : public Assimp::ProgressHandler {
 public:
  explicit AssimpProgress(Progress& progress) : progress_(progress) {}
  bool Update(float percentage) override {
    // Assimp passes a negative percentage when it has no accurate figure. Returning true tells it
    // to carry on.
    if (percentage >= 0.0f) progress_.show("reading", percentage);
    return true;
  }

 private:
  Progress& progress_;
};

// Assimp's scenes are right-handed, and once the up axis is turned to y, the
// viewer's world has z going away from its default camera, the mirror image.
// Turning z round keeps the faces' winding: a face turned towards a glTF
// camera on +z is turned towards the viewer's camera on -z.
Point toWorld(const Turn& up, double x, double y, double z) {
  const auto& m = up.m;
  return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
          -(m[2][0] * x + m[2][1] * y + m[2][2] * z)};
}

Point transformPoint(const Turn& up, const aiMatrix4x4& m, const aiVector3D& p) {
  return toWorld(up, double{m.a1} * p.x + double{m.a2} * p.y + double{m.a3} * p.z + m.a4,
                 double{m.b1} * p.x + double{m.b2} * p.y + double{m.b3} * p.z + m.b4,
                 double{m.c1} * p.x + double{m.c2} * p.y + double{m.c3} * p.z + m.c4);
}

Point transformDirection(const Turn& up, const aiMatrix4x4& m, const aiVector3D& d) {
  return toWorld(up, double{m.a1} * d.x + double{m.a2} * d.y + double{m.a3} * d.z,
                 double{m.b1} * d.x + double{m.b2} * d.y + double{m.b3} * d.z,
                 double{m.c1} * d.x + double{m.c2} * d.y + double{m.c3} * d.z);
}

double length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

aiMatrix4x4 globalTransform(const aiNode* node) {
  aiMatrix4x4 transform;
  // Walks up to the root, putting each parent on the left: for root, arm, hand the result is root
  // * arm * hand, which applies the hand's own transform first.
  for (; node != nullptr; node = node->mParent) transform = node->mTransformation * transform;
  return transform;
}

std::string lowerExtension(const std::string& path) {
  std::string extension = nameOf(path).substr(nameOf(path).find_last_of('.') + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// assimp's readers fill a camera's horizontal angle in ways of their own.
enum class CameraAngle {
  half,         // half the width's angle, as assimp's scene documents it
  full,         // COLLADA's xfov: the whole width's angle
  gltfProduct,  // glTF's yfov times the aspect ratio
};

CameraAngle cameraAngleOf(const std::string& path) {
  const std::string extension = lowerExtension(path);
  if (extension == "gltf" || extension == "glb") return CameraAngle::gltfProduct;
  if (extension == "dae" || extension == "zae") return CameraAngle::full;
  return CameraAngle::half;
}

// No value means that the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// An image named by a material: embedded in the scene, or a file found beside
// the model as written, as DOS-era names are (any case, '\' folders), or by
// its bare name.
std::optional<RgbaImage> loadTexture(const aiScene& scene, const std::string& modelFolder,
                                     const std::string& name, std::string& reason) {
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(name.c_str())) {
    // A height of 0 is Assimp's mark for a texture kept in its compressed file form, with mWidth
    // then being the number of bytes.
    if (embedded->mHeight == 0) {
      const uint8_t* data = reinterpret_cast<const uint8_t*>(embedded->pcData);
      // The format hint serves as an extension: "png" makes the name "embedded.png".
      return decodeTexture(std::vector<uint8_t>(data, data + embedded->mWidth),
                           std::string("embedded.") + embedded->achFormatHint, reason);
    }
    RgbaImage image{static_cast<int>(embedded->mWidth), static_cast<int>(embedded->mHeight), {}};
    for (size_t i = 0; i < size_t{embedded->mWidth} * embedded->mHeight; ++i) {
      const aiTexel& texel = embedded->pcData[i];
      // Raw texels are copied with full opacity, so the source's alpha is dropped.
      image.rgba.insert(image.rgba.end(), {texel.r, texel.g, texel.b, 255});
    }
    return fitTexture(image);
  }
  std::string fileName = name;
  for (char& c : fileName) {
    if (c == '\\') c = '/';
  }
  // The name must not be empty, because front() is called on it; materialFor() checks this. For
  // "maps\WOOD.TGA" the slash is turned first, so the first try is maps/WOOD.TGA under the model's
  // folder.
  const std::vector<std::string> candidates = {
      fileName.front() == '/' ? fileName : modelFolder + "/" + fileName,
      modelFolder + "/" + nameOf(fileName)};
  for (const std::string& candidate : candidates) {
    const std::optional<std::string> found = host::findDosPath(candidate);
    if (!found) continue;
    const std::optional<std::vector<uint8_t>> bytes = fileBytes(*found);
    if (!bytes) continue;
    // The first candidate that can be read settles the matter: if decoding it fails, the second is
    // not tried.
    return decodeTexture(*bytes, *found, reason);
  }
  reason = "no such file";
  return std::nullopt;
}

Colour materialColour(const aiMaterial& material) {
  // This grey stays when the material has neither a base colour nor a diffuse one.
  aiColor4D colour(0.6f, 0.6f, 0.6f, 1.0f);
  if (material.Get(AI_MATKEY_BASE_COLOR, colour) != AI_SUCCESS) {
    material.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
  }
  auto unit = [](float value) {
    // Clamping alone would let a NaN through, so non-finite channels get the same grey as a
    // missing colour.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.6f;
  };
  return {unit(colour.r), unit(colour.g), unit(colour.b)};
}

// Light colours as 3D Studio writes them: the brightest channel at 1.
Colour lightColour(const aiColor3D& colour) {
  const double brightest = std::max({colour.r, colour.g, colour.b});
  // Black has no brightest channel to divide by and becomes white. Otherwise (2, 1, 0) becomes (1,
  // 0.5, 0).
  if (!(brightest > 0.0) || !std::isfinite(brightest)) return {1.0, 1.0, 1.0};
  return {colour.r / brightest, colour.g / brightest, colour.b / brightest};
}

Wrap wrapOf(const aiMaterial& material, const char* key, unsigned int type, unsigned int index) {
  int mode = aiTextureMapMode_Wrap;
  if (material.Get(key, type, index, mode) != AI_SUCCESS) return Wrap::repeat;
  if (mode == aiTextureMapMode_Mirror) return Wrap::mirroredRepeat;
  if (mode == aiTextureMapMode_Clamp || mode == aiTextureMapMode_Decal) return Wrap::clamp;
  return Wrap::repeat;
}

class SceneBuilder {
 public:
  SceneBuilder(const aiScene& scene, const std::string& modelFolder, const Turn& up,
               CameraAngle cameraAngle)
      : scene_(scene), modelFolder_(modelFolder), up_(up), cameraAngle_(cameraAngle) {}

  Model build() {
    addNode(*scene_.mRootNode, aiMatrix4x4());
    // Comes before the bounds, which need at least one vertex to be meaningful.
    if (model_.meshes.empty()) throw ConvertError("it holds no triangles to convert");
    computeBounds();
    for (unsigned int i = 0; i < scene_.mNumLights; ++i) addLight(*scene_.mLights[i]);
    for (unsigned int i = 0; i < scene_.mNumCameras; ++i) addCamera(*scene_.mCameras[i]);
    // Moves the model out of the builder, so build() is good for one call.
    return std::move(model_);
  }

 private:
  // The meshes of one node, which the library splits by material, become
  // one object again, each face keeping its material.
  void addNode(const aiNode& node, const aiMatrix4x4& parent) {
    const aiMatrix4x4 transform = parent * node.mTransformation;
    Mesh mesh;
    std::vector<Point> normals;
    std::string fallbackName;
    unsigned int parts = 0;
    for (unsigned int i = 0; i < node.mNumMeshes; ++i) {
      if (node.mMeshes[i] < scene_.mNumMeshes) {
        const aiMesh& source = *scene_.mMeshes[node.mMeshes[i]];
        if (fallbackName.empty()) fallbackName = source.mName.C_Str();
        addMesh(mesh, normals, source, transform);
        ++parts;
      }
    }
    // The library joins identical vertices within each of its meshes; the
    // corners its split by material doubled are joined again here, where
    // their normals say the surface goes on smoothly.
    if (parts > 1) joinIdenticalVertices(mesh, normals);
    if (!mesh.faces.empty()) {
      const std::string nodeName = node.mName.C_Str();
      mesh.name = meshNames_.add(nodeName.empty() ? fallbackName : nodeName,
                                 "Object" + std::to_string(model_.meshes.size() + 1));
      model_.meshes.push_back(std::move(mesh));
    }
    for (unsigned int i = 0; i < node.mNumChildren; ++i) addNode(*node.mChildren[i], transform);
  }

  // normals gets the source's normal of each vertex, or a value no normal
  // has where there is none, so that such vertices are never joined.
  void addMesh(Mesh& mesh, std::vector<Point>& normals, const aiMesh& source,
               const aiMatrix4x4& transform) {
    const int material = materialFor(source.mMaterialIndex);
    const size_t first = mesh.vertices.size();
    if (first + source.mNumVertices > UINT32_MAX) return;
    mesh.vertices.reserve(first + source.mNumVertices);
    const aiVector3D* uv = source.mTextureCoords[0];
    for (unsigned int i = 0; i < source.mNumVertices; ++i) {
      Vertex vertex;
      vertex.position = transformPoint(up_, transform, source.mVertices[i]);
      if (uv != nullptr && std::isfinite(uv[i].x) && std::isfinite(uv[i].y)) {
        vertex.u = uv[i].x;
        vertex.v = uv[i].y;
      }
      mesh.vertices.push_back(vertex);
      if (source.mNormals != nullptr) {
        const aiVector3D& n = source.mNormals[i];
        normals.push_back({n.x, n.y, n.z});
      } else {
        normals.push_back({HUGE_VAL, static_cast<double>(mesh.vertices.size()), 0.0});
      }
    }
    // A mirroring transform turns the faces inside out unless their corners
    // change order.
    const bool mirrored = transform.Determinant() < 0.0f;
    const uint32_t base = static_cast<uint32_t>(first);
    for (unsigned int i = 0; i < source.mNumFaces; ++i) {
      const aiFace& face = source.mFaces[i];
      if (face.mNumIndices != 3) continue;
      const unsigned int* corner = face.mIndices;
      if (corner[0] >= source.mNumVertices || corner[1] >= source.mNumVertices ||
          corner[2] >= source.mNumVertices) {
        continue;
      }
      const uint32_t a = base + corner[0], b = base + corner[1], c = base + corner[2];
      mesh.faces.push_back(mirrored ? Triangle{a, c, b, material} : Triangle{a, b, c, material});
    }
  }

  int materialFor(unsigned int index) {
    const auto known = materialIndex_.find(index);
    if (known != materialIndex_.end()) return known->second;
    Material material;
    if (index < scene_.mNumMaterials) {
      const aiMaterial& source = *scene_.mMaterials[index];
      material.name = source.GetName().C_Str();
      material.diffuse = materialColour(source);
      aiString texture;
      aiTextureType type = aiTextureType_DIFFUSE;
      if (source.GetTexture(type, 0, &texture) != AI_SUCCESS) {
        type = aiTextureType_BASE_COLOR;
        if (source.GetTexture(type, 0, &texture) != AI_SUCCESS) texture.Clear();
      }
      const std::string name = texture.C_Str();
      if (!name.empty()) {
        auto known = textures_.find(name);
        if (known == textures_.end()) {
          std::string reason;
          known = textures_.emplace(name, loadTexture(scene_, modelFolder_, name, reason)).first;
          if (!known->second) {
            std::fprintf(stderr,
                         "trovak-convert: the texture %s of material %s cannot be read (%s); "
                         "drawn in the material's colour\n",
                         name.c_str(), material.name.c_str(), reason.c_str());
          }
        }
        material.texture = known->second;
        material.wrapU = wrapOf(source, AI_MATKEY_MAPPINGMODE_U(type, 0));
        material.wrapV = wrapOf(source, AI_MATKEY_MAPPINGMODE_V(type, 0));
      }
    }
    const int ours = static_cast<int>(model_.materials.size());
    model_.materials.push_back(std::move(material));
    materialIndex_[index] = ours;
    return ours;
  }

  void computeBounds() {
    // Low starts at plus infinity and high at minus infinity, so the first vertex sets both.
    Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Mesh& mesh : model_.meshes) {
      for (const Vertex& vertex : mesh.vertices) {
        const Point& p = vertex.position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    }
    centre_ = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    // Half the diagonal of the bounding box: a box of 2 by 4 by 4 has half sides 1, 2 and 2, and
    // so a radius of 3.
    radius_ = length({high.x - centre_.x, high.y - centre_.y, high.z - centre_.z});
    // A radius of 0 or one that is not finite would put lights and camera targets at useless
    // distances, so 1 takes its place.
    if (!(radius_ > 0.0) || !std::isfinite(radius_)) radius_ = 1.0;
  }

  void addLight(const aiLight& light) {
    if (light.mType == aiLightSource_AMBIENT) {
      model_.ambient = {light.mColorAmbient.r, light.mColorAmbient.g, light.mColorAmbient.b};
      return;
    }
    const aiNode* node = scene_.mRootNode->FindNode(light.mName);
    const aiMatrix4x4 transform = node != nullptr ? globalTransform(node) : aiMatrix4x4();
    Light out;
    out.name =
        lightNames_.add(light.mName.C_Str(), "Light" + std::to_string(model_.lights.size() + 1));
    out.colour = lightColour(light.mColorDiffuse);
    if (light.mType == aiLightSource_DIRECTIONAL) {
      // A light from far away in that direction: the viewer's lights are points.
      Point direction = transformDirection(up_, transform, light.mDirection);
      const double l = length(direction);
      if (!(l > 0.0)) direction = {0.0, 0.0, 1.0};
      const double scale = l > 0.0 ? 4.0 * radius_ / l : 4.0 * radius_;
      out.position = {centre_.x - direction.x * scale, centre_.y - direction.y * scale,
                      centre_.z - direction.z * scale};
    } else {
      out.position = transformPoint(up_, transform, light.mPosition);
    }
    model_.lights.push_back(out);
  }

  double halfWidthAngle(const aiCamera& camera) const {
    const double angle = camera.mHorizontalFOV;
    switch (cameraAngle_) {
      case CameraAngle::full:
        return angle / 2.0;
      case CameraAngle::gltfProduct: {
        const double aspect = camera.mAspect > 0.0f ? camera.mAspect : 1.0;
        return std::atan(aspect * std::tan(angle / aspect / 2.0));
      }
      case CameraAngle::half:
        break;
    }
    return angle;
  }

  void addCamera(const aiCamera& camera) {
    const aiNode* node = scene_.mRootNode->FindNode(camera.mName);
    const aiMatrix4x4 transform = node != nullptr ? globalTransform(node) : aiMatrix4x4();
    CameraPlacement out;
    out.name = cameraNames_.add(camera.mName.C_Str(),
                                "Camera" + std::to_string(model_.cameras.size() + 1));
    // assimp's glTF reader copies a camera node's translation into the
    // camera's own position too: the node alone places it.
    out.position = transformPoint(
        up_, transform,
        cameraAngle_ == CameraAngle::gltfProduct ? aiVector3D() : camera.mPosition);
    Point direction = transformDirection(up_, transform, camera.mLookAt);
    double l = length(direction);
    if (!(l > 0.0) || !std::isfinite(l)) {
      direction = {0.0, 0.0, 1.0};
      l = 1.0;
    }
    direction = {direction.x / l, direction.y / l, direction.z / l};
    // The target: the point of the view's centre line nearest the scene's
    // centre, no nearer than the scene's radius.
    const Point toCentre{centre_.x - out.position.x, centre_.y - out.position.y,
                         centre_.z - out.position.z};
    const double along =
        toCentre.x * direction.x + toCentre.y * direction.y + toCentre.z * direction.z;
    double distance = std::max(along, radius_);
    // The viewer's lens is fixed; a wider or narrower source lens is matched
    // by moving the eye along its line of sight, so that the target keeps its
    // framing.
    const double viewerHalfAngle = std::atan(160.0 / 256.0);
    const double half = halfWidthAngle(camera);
    const double eyeShift =
        half > 0.01 && half < 1.5 ? std::tan(half) / std::tan(viewerHalfAngle) : 1.0;
    out.target = {out.position.x + direction.x * distance, out.position.y + direction.y * distance,
                  out.position.z + direction.z * distance};
    distance *= eyeShift;
    out.position = {out.target.x - direction.x * distance, out.target.y - direction.y * distance,
                    out.target.z - direction.z * distance};
    // The viewer cannot look straight up or down: its up axis comes from the
    // world's y axis.
    const double horizontal = std::hypot(direction.x, direction.z);
    if (horizontal < 1e-3) out.target.z += distance * 1e-2;
    model_.cameras.push_back(out);
  }

  const aiScene& scene_;
  std::string modelFolder_;
  Turn up_;
  // Decoded textures by name: materials that share an image decode it once.
  std::map<std::string, std::optional<RgbaImage>> textures_;
  CameraAngle cameraAngle_;
  Model model_;
  std::map<unsigned int, int> materialIndex_;
  UniqueNames meshNames_{64};
  UniqueNames lightNames_{64};
  UniqueNames cameraNames_{64};
  // The centre and radius are set by computeBounds() and must not be relied on before it has run.
  Point centre_;
  double radius_ = 1.0;
};

std::string extensionOf(const std::string& path) {
  const std::string name = nameOf(path);
  const size_t dot = name.find_last_of('.');
  // Keeps the dot, as in ".obj", and looks at the file name alone so that a dot in a folder's name
  // does not count.
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string formatKey(const std::string& extension) {
  std::string lower;
  for (char c : extension) {
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return lower;
}

// FBX files say which of their axes is up.
std::optional<Axis> declaredUp(const aiScene& scene) {
  if (scene.mMetaData == nullptr) return std::nullopt;
  int32_t axis = -1, sign = 1;
  if (!scene.mMetaData->Get("UpAxis", axis) || axis < 0 || axis > 2) return std::nullopt;
  scene.mMetaData->Get("UpAxisSign", sign);
  static const Axis plus[] = {Axis::x, Axis::y, Axis::z};
  static const Axis minus[] = {Axis::minusX, Axis::minusY, Axis::minusZ};
  return sign < 0 ? minus[axis] : plus[axis];
}

// The turn from the library's coordinates to y-up ones: the file's up axis
// (given, declared or its format's) brought to y, after undoing the turn the
// library's reader made itself for formats it knows to be z-up.
Turn upTurn(const aiScene& scene, const std::string& extension, std::optional<Axis> given) {
  const FormatAxes axes = formatAxes(extension);
  Axis up = axes.conventionalUp;
  if (given) {
    up = *given;
  } else if (const std::optional<Axis> declared = declaredUp(scene)) {
    up = *declared;
  }
  const Turn undo = axes.readerTurnsZUp ? transposed(turnToYUp(Axis::z)) : Turn{};
  return turnToYUp(up) * undo;
}

}  // namespace

Model readWithAssimp(const std::string& path, std::optional<Axis> up, Progress& progress) {
  FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) throw ConvertError("cannot read " + path + ": " + std::strerror(errno));
  std::fclose(probe);

  Assimp::Importer importer;
  const std::string extension = extensionOf(path);
  if (extension.empty() || !importer.IsExtensionSupported(extension)) {
    throw ConvertError("cannot read " + path + ": unknown format '" + extension + "'");
  }
  importer.SetProgressHandler(new AssimpProgress(progress));
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                              aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  // Faces whose corners coincide go; thin faces stay, as the viewer draws them.
  importer.SetPropertyBool(AI_CONFIG_PP_FD_REMOVE, true);
  importer.SetPropertyBool(AI_CONFIG_PP_FD_CHECKAREA, false);
  importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
  unsigned int steps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                       aiProcess_SortByPType | aiProcess_FindDegenerates |
                       aiProcess_FindInvalidData | aiProcess_GenSmoothNormals |
                       aiProcess_GenUVCoords | aiProcess_TransformUVCoords |
                       aiProcess_RemoveRedundantMaterials | aiProcess_ValidateDataStructure;
  // STL's normals are the facets' own and say nothing of the surface: they
  // go, so that corners are shared and smooth surfaces stay smooth, with
  // hard edges made at the smoothing angle as for sources without normals.
  if (formatKey(extension) == ".stl") steps |= aiProcess_DropNormals;
  // With --up the file's own coordinates are wanted, not COLLADA's declared
  // up axis already applied.
  if (up) importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_IGNORE_UP_DIRECTION, true);
  const aiScene* scene = importer.ReadFile(path, steps);
  if (scene == nullptr || scene->mRootNode == nullptr) {
    std::string reason = importer.GetErrorString();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw ConvertError("cannot read " + path + ": " + (reason.empty() ? "not a model" : reason));
  }
  try {
    return SceneBuilder(*scene, folderOf(path), upTurn(*scene, extension, up),
                        cameraAngleOf(path))
        .build();
  } catch (const ConvertError& error) {
    throw ConvertError("cannot convert " + path + ": " + error.what());
  }
}

}  // namespace convert
