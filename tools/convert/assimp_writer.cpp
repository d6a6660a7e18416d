/*
 * Rebuilds the viewer's scene as an aiScene and hands it to an assimp exporter. writeWithAssimp
 * picks the format first, so an unsupported extension fails before anything is written.
 * SceneExport::build then turns objects, lights and cameras into nodes; on the way, objectNode
 * asks for meshes, meshes ask for materials, and a textured material writes its PNG. Meshes,
 * materials and textures refer to one another by position in the member vectors, so those vectors
 * only grow and reach the scene in the same order. The PNGs and the exported file are written to
 * paths that StagedOutput supplies.
 */
#include "assimp_writer.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <unistd.h>

#include <algorithm>
#include <assimp/Exporter.hpp>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "convert_error.h"
#include "formats/materials.h"
#include "host/png_file.h"
#include "pc/machine.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene_names.h"
#include "staged_output.h"

namespace convert {
namespace {

// The viewer's world has z going away from its default camera; assimp's
// scenes are right-handed with y up. Turning z round keeps the winding.
aiVector3D fromWorld(const Vector3& p) { return aiVector3D(p.x, p.y, -p.z); }

// The text after the last dot of the name, in lower case: "Room.GLB" gives "glb". A name with no
// dot, or with nothing after it, gives "". The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string lowerExtension(const std::string& path) {
  const std::string name = nameOf(path);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Takes assimp's format ids, as exportFormatFor returns them, not file extensions.
bool embedsTextures(const std::string& format) { return format == "gltf2" || format == "glb2"; }
// Formats that carry no materials get no texture files beside them.
bool holdsMaterials(const std::string& format) {
  return format != "stl" && format != "stlb" && format != "ply" && format != "plyb";
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// The picture the viewer shows for a texture: rows in file order from the
// bottom up (mapping coordinate v = 0 on file row 0), each palette level
// widened from the VGA's 6 bits.
bool writeTexturePng(const TextureImage& image, const std::string& path) {
  // Relies on usableTexture having accepted the image, since the copy below reads width * height
  // bytes from its pixels. PNG rows run from the top down, so the order is reversed: with a height
  // of 4, PNG row 0 comes from file row 3 and PNG row 3 from file row 0.
  const int width = image.header.width;
  const int height = image.header.height;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&rows[static_cast<size_t>(y) * width],
                &image.pixels[static_cast<size_t>(height - 1 - y) * width], width);
  }
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      palette[i * 3 + channel] = pc::dacTo8(image.palette[i][channel]);
    }
  }
  return host::writePalettePng(path, width, height, rows.data(), width, palette);
}

// False for a missing image, an empty one, or one whose pixel buffer is shorter than its header
// claims. The first factor is made a size_t so that the product is computed at that width.
// objectNode treats the faces of a refused texture as untextured.
bool usableTexture(const TextureImage* image) {
  return image != nullptr && image->header.width > 0 && image->header.height > 0 &&
         image->pixels.size() >= size_t{image->header.width} * image->header.height;
}

// Copies the pointers, not the items, into an array made with new[], because aiScene's destructor
// releases its arrays with delete[] and deletes the items through them.
template <typename T>
T** newArray(const std::vector<T*>& items) {
  T** array = new T*[items.size()];
  for (size_t i = 0; i < items.size(); ++i) array[i] = items[i];
  return array;
}

// Meant for a single build(). Until that call finishes its nodes, the raw pointers in the vectors
// belong to this object; afterwards they belong to the returned scene. Copying is disabled because
// two owners would delete the same pieces.
class SceneExport {
 public:
  SceneExport(const Scene& viewerScene, const std::string& format, const std::string& outputPath,
              StagedOutput& output)
      : viewer_(viewerScene),
        format_(format),
        outputBase_(cleanName(nameOf(outputPath).substr(0, nameOf(outputPath).find_last_of('.')))),
        output_(output) {}
  // Frees the pieces when build() was left by an exception, such as the ConvertError of
  // texturePath. After a completed build it must not touch them, as the scene deletes them itself.
  // The nodes have no parent yet at that point, so deleting them one by one frees none twice.
  ~SceneExport() {
    if (built_) return;
    for (aiMesh* mesh : meshes_) delete mesh;
    for (aiMaterial* material : materials_) delete material;
    for (aiLight* light : lights_) delete light;
    for (aiCamera* camera : cameras_) delete camera;
    for (aiTexture* texture : textures_) delete texture;
    for (aiNode* node : nodes_) delete node;
  }
  SceneExport(const SceneExport&) = delete;
  SceneExport& operator=(const SceneExport&) = delete;

  std::unique_ptr<aiScene> build() {
    for (size_t k = 0; k < viewer_.objects.size(); ++k) {
      nodes_.push_back(objectNode(*viewer_.objects[k], "Object" + std::to_string(k + 1)));
    }
    // Assimp ties a light or camera to its node by equal names, so lightNode and cameraNode give
    // the same string to both. The prefixes keep the three kinds apart.
    for (size_t k = 0; k < viewer_.lights.size(); ++k) {
      nodes_.push_back(lightNode(*viewer_.lights[k], "Light" + std::to_string(k + 1)));
    }
    for (size_t k = 0; k < viewer_.cameras.size(); ++k) {
      nodes_.push_back(cameraNode(*viewer_.cameras[k], "Camera" + std::to_string(k + 1)));
    }
    // No mesh asked for a material, which happens when no object has a face; the scene then still
    // gets the untextured one.
    if (materials_.empty()) materialFor(nullptr);
    // From here the scene owns every piece.
    built_ = true;
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("Scene");
    scene->mRootNode->addChildren(static_cast<unsigned int>(nodes_.size()), nodes_.data());
    scene->mNumMeshes = static_cast<unsigned int>(meshes_.size());
    scene->mMeshes = newArray(meshes_);
    scene->mNumMaterials = static_cast<unsigned int>(materials_.size());
    scene->mMaterials = newArray(materials_);
    scene->mNumLights = static_cast<unsigned int>(lights_.size());
    scene->mLights = newArray(lights_);
    scene->mNumCameras = static_cast<unsigned int>(cameras_.size());
    scene->mCameras = newArray(cameras_);
    if (!textures_.empty()) {
      scene->mNumTextures = static_cast<unsigned int>(textures_.size());
      scene->mTextures = newArray(textures_);
    }
    return scene;
  }

 private:
  // One assimp mesh for each texture the object's faces use.
  aiNode* objectNode(const MeshObject& object, const std::string& name) {
    // Faces with a null or unusable texture share the null group. The map is ordered by address,
    // so the order of an object's textured meshes can differ from run to run.
    std::map<const TextureImage*, std::vector<const Face*>> groups;
    for (const Face* face : object.faces) {
      groups[usableTexture(face->texture) ? face->texture : nullptr].push_back(face);
    }
    // Faces name their corners by pointer while assimp wants numbers. A corner that is not in the
    // object's own vertex list makes the at() calls in groupMesh throw.
    std::map<const ScenePoint*, unsigned int> vertexNumbers;
    for (size_t i = 0; i < object.vertices.size(); ++i) {
      vertexNumbers[object.vertices[i]] = static_cast<unsigned int>(i);
    }
    std::vector<unsigned int> nodeMeshes;
    for (const auto& [texture, faces] : groups) {
      // The index is taken before the push, so it is the position the new mesh will get. An object
      // without faces ends up as a node with no meshes.
      nodeMeshes.push_back(static_cast<unsigned int>(meshes_.size()));
      meshes_.push_back(groupMesh(object, faces, texture, vertexNumbers, name));
    }
    aiNode* node = new aiNode(name);
    node->mNumMeshes = static_cast<unsigned int>(nodeMeshes.size());
    node->mMeshes = new unsigned int[nodeMeshes.size()];
    std::copy(nodeMeshes.begin(), nodeMeshes.end(), node->mMeshes);
    return node;
  }

  aiMesh* groupMesh(const MeshObject& object, const std::vector<const Face*>& faces,
                    const TextureImage* texture,
                    const std::map<const ScenePoint*, unsigned int>& vertexNumbers,
                    const std::string& name) {
    // The group's own vertices, in the object's vertex order.
    std::vector<int> local(object.vertices.size(), -1);
    // The first pass only marks used vertices with 0; the second replaces the marks with final
    // numbers. If faces use vertices 0, 2 and 4 of five, local becomes 0, -1, 1, -1, 2 and used
    // holds three vertices.
    for (const Face* face : faces) {
      for (const ScenePoint* corner : {face->vertexA, face->vertexB, face->vertexC}) {
        local[vertexNumbers.at(corner)] = 0;
      }
    }
    std::vector<const ScenePoint*> used;
    for (size_t i = 0; i < object.vertices.size(); ++i) {
      if (local[i] < 0) continue;
      local[i] = static_cast<int>(used.size());
      used.push_back(object.vertices[i]);
    }
    aiMesh* mesh = new aiMesh();
    mesh->mName = name;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = materialFor(texture);
    mesh->mNumVertices = static_cast<unsigned int>(used.size());
    mesh->mVertices = new aiVector3D[used.size()];
    mesh->mNormals = new aiVector3D[used.size()];
    if (texture != nullptr) {
      mesh->mTextureCoords[0] = new aiVector3D[used.size()];
      mesh->mNumUVComponents[0] = 2;
    }
    for (size_t i = 0; i < used.size(); ++i) {
      const ScenePoint& vertex = *used[i];
      // The node made by objectNode keeps its identity transform, so these positions reach the
      // scene changed only by the turn of z. Normals need the same turn to stay consistent with
      // them.
      mesh->mVertices[i] = fromWorld(vertex.local);
      mesh->mNormals[i] = fromWorld(vertex.normal);
      // A texU of 98304 gives 1.5; values outside 0 to 1 are not wrapped or clamped.
      if (texture != nullptr) {
        // The 16.16 coordinates the viewer draws with.
        mesh->mTextureCoords[0][i] = aiVector3D(static_cast<float>(vertex.texU / 65536.0),
                                                static_cast<float>(vertex.texV / 65536.0), 0.0f);
      }
    }
    mesh->mNumFaces = static_cast<unsigned int>(faces.size());
    mesh->mFaces = new aiFace[faces.size()];
    for (size_t i = 0; i < faces.size(); ++i) {
      aiFace& out = mesh->mFaces[i];
      out.mNumIndices = 3;
      out.mIndices = new unsigned int[3];
      // Two lookups: corner pointer to object vertex number, then to the group's own number. Every
      // corner was marked above, so none of these is -1. Keeping the order A, B, C keeps the
      // winding.
      out.mIndices[0] = static_cast<unsigned int>(local[vertexNumbers.at(faces[i]->vertexA)]);
      out.mIndices[1] = static_cast<unsigned int>(local[vertexNumbers.at(faces[i]->vertexB)]);
      out.mIndices[2] = static_cast<unsigned int>(local[vertexNumbers.at(faces[i]->vertexC)]);
    }
    return mesh;
  }

  // Finds the entry by the image's address, not by its content or name, and the first match wins.
  // Null means that the texture has no entry, and the callers then use fallback names.
  const MatStruct* materialOf(const TextureImage* texture) const {
    if (MaterialTable == nullptr || texture == nullptr) return nullptr;
    for (const auto& entry : MaterialTable->entries) {
      if (entry->image == texture) return entry.get();
    }
    return nullptr;
  }

  // Returns the material's position in materials_, creating it on first use. Remembering it by
  // texture pointer means a texture shared by several objects is written as a PNG once. The null
  // key stands for the single untextured material.
  unsigned int materialFor(const TextureImage* texture) {
    const auto known = materialIndex_.find(texture);
    if (known != materialIndex_.end()) return known->second;
    aiMaterial* material = new aiMaterial();
    const MatStruct* source = materialOf(texture);
    const aiString name(source != nullptr ? source->name : std::string("Untextured"));
    material->AddProperty(&name, AI_MATKEY_NAME);
    // White leaves the picture's colours unchanged where a reader multiplies the two; plain light
    // grey serves faces without a picture.
    const aiColor3D colour =
        texture != nullptr ? aiColor3D(1.0f, 1.0f, 1.0f) : aiColor3D(0.8f, 0.8f, 0.8f);
    material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
    if (texture != nullptr && holdsMaterials(format_)) {
      const aiString path(texturePath(*texture, source));
      material->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
    }
    const unsigned int index = static_cast<unsigned int>(materials_.size());
    materials_.push_back(material);
    materialIndex_[texture] = index;
    return index;
  }

  // The texture as a PNG: embedded in glTF files, a file beside the others.
  std::string texturePath(const TextureImage& texture, const MatStruct* source) {
    // For an output "room.obj" and a source file "brick.tga" the name is room_brick.png, provided
    // cleanName and pngNames_ leave it unchanged. Without a dot, find_last_of gives npos and
    // substr keeps the whole name.
    std::string stem = source != nullptr ? source->fileName : "texture";
    stem = cleanName(nameOf(stem).substr(0, nameOf(stem).find_last_of('.')));
    const std::string fileName = pngNames_.add(outputBase_ + "_" + stem, "texture") + ".png";
    const std::string staged = output_.stagedPath(fileName);
    if (!writeTexturePng(texture, staged)) {
      throw ConvertError("cannot write " + output_.finalPath(fileName));
    }
    if (!embedsTextures(format_)) return fileName;
    const std::vector<uint8_t> bytes = fileBytes(staged);
    // The PNG writer works on a path, so the embedded case goes through a staged file, which is
    // removed once its bytes are in memory.
    unlink(staged.c_str());
    aiTexture* embedded = new aiTexture();
    // A height of 0 tells assimp that the data is a compressed file and that mWidth is its size in
    // bytes. The buffer is counted in 4-byte texels, rounded up: 10 bytes need 3 texels.
    embedded->mWidth = static_cast<unsigned int>(bytes.size());
    embedded->mHeight = 0;
    embedded->pcData = new aiTexel[(bytes.size() + sizeof(aiTexel) - 1) / sizeof(aiTexel)];
    std::memcpy(embedded->pcData, bytes.data(), bytes.size());
    std::strcpy(embedded->achFormatHint, "png");
    embedded->mFilename = fileName;
    textures_.push_back(embedded);
    // Assimp's form for an embedded texture is "*" and its index in mTextures, so the first is
    // "*0". It holds because build() copies textures_ in order.
    std::string reference = "*";
    reference += std::to_string(textures_.size() - 1);
    return reference;
  }

  aiNode* lightNode(const ScenePoint& light, const std::string& name) {
    aiLight* out = new aiLight();
    out->mName = name;
    out->mType = aiLightSource_POINT;
    out->mColorDiffuse = aiColor3D(1.0f, 1.0f, 1.0f);
    out->mColorSpecular = aiColor3D(1.0f, 1.0f, 1.0f);
    out->mAttenuationConstant = 1.0f;
    lights_.push_back(out);
    aiNode* node = new aiNode(name);
    // The position goes into the node alone; the light's own position stays at the origin, since
    // assimp adds the two.
    const aiVector3D at = fromWorld(light.world);
    aiMatrix4x4::Translation(at, node->mTransformation);
    return node;
  }

  // The camera's pose in its node: it looks along its node's -z with y up,
  // as glTF and COLLADA cameras do, with the viewer's fixed lens.
  aiNode* cameraNode(const Camera& camera, const std::string& name) {
    aiCamera* out = new aiCamera();
    out->mName = name;
    out->mPosition = aiVector3D(0.0f, 0.0f, 0.0f);
    out->mLookAt = aiVector3D(0.0f, 0.0f, -1.0f);
    out->mUp = aiVector3D(0.0f, 1.0f, 0.0f);
    // Assimp's angle runs from the centre line to the side edge, so this is half the view:
    // atan(0.625), about 0.559 radians or 32 degrees.
    out->mHorizontalFOV = static_cast<float>(std::atan(160.0 / 256.0));
    out->mAspect = 320.0f / 200.0f;
    cameras_.push_back(out);
    const aiVector3D eye = fromWorld(camera.position->world);
    aiVector3D forward = fromWorld(camera.target->world) - eye;
    // An eye that coincides with its target gives no direction to normalise, so a fixed one is
    // used.
    if (forward.Length() > 0.0f) {
      forward.Normalize();
    } else {
      forward = aiVector3D(0.0f, 0.0f, 1.0f);
    }
    // Takes from the y axis its part along forward, leaving an up at right angles to it. For
    // forward (0, -0.6, -0.8) this gives (0, 0.64, -0.48), normalised to (0, 0.8, -0.6). Looking
    // straight up or down leaves almost nothing, hence the z axis instead.
    aiVector3D up = aiVector3D(0.0f, 1.0f, 0.0f) - forward * forward.y;
    if (up.Length() > 1e-6f) {
      up.Normalize();
    } else {
      up = aiVector3D(0.0f, 0.0f, forward.y > 0.0f ? -1.0f : 1.0f);
    }
    const aiVector3D right = forward ^ up;
    aiNode* node = new aiNode(name);
    // The arguments run row by row, so the columns are right, up, -forward and eye. A camera
    // looking along -z gets no rotation: right comes out as (1, 0, 0).
    node->mTransformation = aiMatrix4x4(right.x, up.x, -forward.x, eye.x, right.y, up.y, -forward.y,
                                        eye.y, right.z, up.z, -forward.z, eye.z, 0, 0, 0, 1);
    return node;
  }

  const Scene& viewer_;
  std::string format_;
  std::string outputBase_;
  StagedOutput& output_;
  std::vector<aiMesh*> meshes_;
  std::vector<aiMaterial*> materials_;
  std::vector<aiLight*> lights_;
  std::vector<aiCamera*> cameras_;
  std::vector<aiTexture*> textures_;
  std::map<const TextureImage*, unsigned int> materialIndex_;
  std::vector<aiNode*> nodes_;
  UniqueNames pngNames_{200};
  // Set once the finished pieces pass to the scene; the destructor reads it to decide who frees
  // them.
  bool built_ = false;
};

}  // namespace

std::string exportFormatFor(const std::string& path) {
  const std::string extension = lowerExtension(path);
  if (extension.empty()) return "";
  // Where assimp has more than one writer for an extension: glTF 2.0 rather
  // than 1.0, binary STL and PLY rather than text.
  static const std::map<std::string, std::string> kPreferred = {
      {"gltf", "gltf2"},  {"glb", "glb2"}, {"stl", "stlb"}, {"ply", "plyb"},
      {"dae", "collada"}, {"obj", "obj"},  {"3ds", "3ds"}};
  // For a listed extension only the preferred id counts, so the result is "" if this assimp build
  // lacks that exporter, even when it has another for the extension. For other extensions the
  // first match wins.
  const auto preferred = kPreferred.find(extension);
  Assimp::Exporter exporter;
  for (size_t i = 0; i < exporter.GetExportFormatCount(); ++i) {
    const aiExportFormatDesc* format = exporter.GetExportFormatDescription(i);
    if (preferred != kPreferred.end()) {
      if (preferred->second == format->id) return format->id;
    } else if (extension == format->fileExtension) {
      return format->id;
    }
  }
  return "";
}

void writeWithAssimp(const Scene& scene, const std::string& outputPath, StagedOutput& output) {
  const std::string format = exportFormatFor(outputPath);
  if (format.empty()) {
    throw ConvertError("cannot write " + outputPath + ": assimp writes no format for '" +
                       nameOf(outputPath) + "'");
  }
  // The temporary SceneExport is destroyed at the end of this statement; the scene outlives it
  // because build() has passed on ownership.
  std::unique_ptr<aiScene> exported = SceneExport(scene, format, outputPath, output).build();
  Assimp::Exporter exporter;
  const std::string staged = output.stagedPath(nameOf(outputPath));
  if (exporter.Export(exported.get(), format, staged, 0) != AI_SUCCESS) {
    // Trailing newlines and spaces are cut so that the error stays a single tidy line.
    std::string reason = exporter.GetErrorString();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw ConvertError("cannot write " + outputPath + ": " + reason);
  }
}

}  // namespace convert
