/*
 * Builds an aiScene from an ExportScene and hands it to assimp's exporter. Building fills lists of
 * meshes, materials, lights, cameras and nodes, and then moves them into the scene under one root
 * node. Materials come first and in source order, because the meshes refer to them by index.
 * Texture images go to the staged output during that build, so they are written before the model
 * file itself.
 */
#include "assimp_writer.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Exporter.hpp>
#include <map>
#include <memory>

#include "convert_error.h"
#include "export_formats.h"
#include "export_scene.h"
#include "export_textures.h"
#include "scene_names.h"
#include "staged_output.h"

namespace convert {
namespace {

aiVector3D vector(const Vector3& v) { return aiVector3D(v.x, v.y, v.z); }

// Copies the pointers, not what they point to, into a new[] array of the kind aiScene's destructor
// frees along with its elements. An empty list gives a zero-length array.
template <typename T>
T** newArray(const std::vector<T*>& items) {
  T** array = new T*[items.size()];
  std::copy(items.begin(), items.end(), array);
  return array;
}

// Collects the pieces of one aiScene and owns them until build() passes them on. Call build() once
// per instance: the lists keep their pointers afterwards, so a second scene would claim pieces the
// first already owns. The scene and format are held by reference and must outlive the object.
class SceneExport {
 public:
  SceneExport(const ExportScene& scene, const ExportFormat& format, const std::string& outputPath,
              StagedOutput& output)
      : scene_(scene),
        format_(format),
        outputBase_(cleanName(nameOf(outputPath).substr(0, nameOf(outputPath).find_last_of('.')))),
        output_(output) {}
  // Frees the pieces only when build() did not reach the handover, for example because writing a
  // texture threw. After the handover the aiScene deletes them, and freeing them here too would be
  // a double delete.
  ~SceneExport() {
    if (built_) return;
    for (aiMesh* mesh : meshes_) delete mesh;
    for (aiMaterial* material : materials_) delete material;
    for (aiLight* light : lights_) delete light;
    for (aiCamera* camera : cameras_) delete camera;
    for (aiNode* node : nodes_) delete node;
  }
  SceneExport(const SceneExport&) = delete;
  SceneExport& operator=(const SceneExport&) = delete;

  std::unique_ptr<aiScene> build() {
    for (const ExportMaterial& material : scene_.materials)
      materials_.push_back(materialOf(material));
    for (const ExportObject& object : scene_.objects) nodes_.push_back(objectNode(object));
    // A format without lights gets no light nodes either, so no empty nodes are left in the tree;
    // cameras follow the same rule.
    if (format_.lights) {
      for (const ExportLight& light : scene_.lights) nodes_.push_back(lightNode(light));
    }
    if (format_.cameras) {
      for (const ExportCamera& camera : scene_.cameras) nodes_.push_back(cameraNode(camera));
    }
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
    return scene;
  }

 private:
  aiNode* objectNode(const ExportObject& object) {
    std::vector<unsigned int> nodeMeshes;
    for (const ExportGroup& group : object.groups) {
      // The index is taken before the push, so it is the slot the new mesh will fill. If the first
      // object has two groups, they get 0 and 1, and the next object's first group gets 2.
      nodeMeshes.push_back(static_cast<unsigned int>(meshes_.size()));
      meshes_.push_back(groupMesh(group, object.name));
    }
    aiNode* node = new aiNode(object.name);
    node->mNumMeshes = static_cast<unsigned int>(nodeMeshes.size());
    node->mMeshes = new unsigned int[nodeMeshes.size()];
    std::copy(nodeMeshes.begin(), nodeMeshes.end(), node->mMeshes);
    return node;
  }

  aiMesh* groupMesh(const ExportGroup& group, const std::string& name) {
    aiMesh* mesh = new aiMesh();
    mesh->mName = name;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    // The source index carries over unchanged because build() makes exactly one aiMaterial per
    // source material, in the same order.
    mesh->mMaterialIndex = group.material;
    const size_t count = group.vertices.size();
    mesh->mNumVertices = static_cast<unsigned int>(count);
    mesh->mVertices = new aiVector3D[count];
    mesh->mNormals = new aiVector3D[count];
    // Without mapping the coordinate array stays null, which is how assimp marks a mesh that has
    // none. With it, two components are declared and the third is filled with 0.
    if (group.mapped) {
      mesh->mTextureCoords[0] = new aiVector3D[count];
      mesh->mNumUVComponents[0] = 2;
    }
    for (size_t i = 0; i < count; ++i) {
      const ExportVertex& vertex = group.vertices[i];
      mesh->mVertices[i] = vector(vertex.position);
      mesh->mNormals[i] = vector(vertex.normal);
      if (group.mapped) mesh->mTextureCoords[0][i] = aiVector3D(vertex.u, vertex.v, 0.0f);
    }
    mesh->mNumFaces = static_cast<unsigned int>(group.faces.size());
    mesh->mFaces = new aiFace[group.faces.size()];
    for (size_t i = 0; i < group.faces.size(); ++i) {
      aiFace& out = mesh->mFaces[i];
      out.mNumIndices = 3;
      out.mIndices = new unsigned int[3];
      // The indices count from the start of this group's own vertices, as the mesh holds just
      // those. A face must not have more than the three entries allocated above.
      std::copy(group.faces[i].begin(), group.faces[i].end(), out.mIndices);
    }
    return mesh;
  }

  aiMaterial* materialOf(const ExportMaterial& source) {
    aiMaterial* material = new aiMaterial();
    const aiString name(source.name);
    material->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor3D colour(static_cast<float>(source.colour.red),
                           static_cast<float>(source.colour.green),
                           static_cast<float>(source.colour.blue));
    material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
    // Name and colour are set for every format; only the texture depends on the format's materials
    // flag. Skipping it here also means no PNG is written for such a format.
    if (source.texture != nullptr && format_.materials) {
      const aiString path(imageFile(source));
      material->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
    }
    return material;
  }

  // Each image once, beside the file: OUT_IMAGE.png.
  std::string imageFile(const ExportMaterial& material) {
    // The key is the image's address, so materials sharing one TextureImage share one file, named
    // after the stem of the first material that asked for it. Equal images at different addresses
    // are written separately.
    const auto known = imageFiles_.find(material.texture);
    if (known != imageFiles_.end()) return known->second;
    const std::string fileName =
        pngNames_.add(outputBase_ + "_" + material.imageStem, "texture") + ".png";
    const std::vector<uint8_t> png = texturePng(*material.texture, output_, fileName);
    output_.write(fileName, std::string(png.begin(), png.end()));
    // Recorded only after the write returns, so a name in the map always belongs to an image that
    // was handed to the output.
    imageFiles_[material.texture] = fileName;
    return fileName;
  }

  // Lights shine without falling off with distance, as the viewer's do.
  aiNode* lightNode(const ExportLight& light) {
    aiLight* out = new aiLight();
    out->mName = light.name;
    out->mType = aiLightSource_POINT;
    const aiColor3D colour(static_cast<float>(light.colour.red),
                           static_cast<float>(light.colour.green),
                           static_cast<float>(light.colour.blue));
    out->mColorDiffuse = colour;
    out->mColorSpecular = colour;
    // Assimp's falloff is 1 / (constant + linear * d + quadratic * d * d), so 1, 0, 0 gives full
    // strength at any distance d.
    out->mAttenuationConstant = 1.0f;
    out->mAttenuationLinear = 0.0f;
    out->mAttenuationQuadratic = 0.0f;
    lights_.push_back(out);
    // Assimp ties a light to its node by name, so both must carry the same one. The position goes
    // into the node's transform alone; setting it on the light as well would apply it twice.
    aiNode* node = new aiNode(light.name);
    aiMatrix4x4::Translation(vector(light.position), node->mTransformation);
    return node;
  }

  // The camera's pose in its node: it looks along its node's -z with its up
  // on the node's y, as glTF and COLLADA cameras do.
  aiNode* cameraNode(const ExportCamera& camera) {
    aiCamera* out = new aiCamera();
    out->mName = camera.name;
    out->mPosition = aiVector3D(0.0f, 0.0f, 0.0f);
    out->mLookAt = aiVector3D(0.0f, 0.0f, -1.0f);
    out->mUp = aiVector3D(0.0f, 1.0f, 0.0f);
    // assimp's COLLADA writer puts this angle in the file's xfov, which is
    // the whole width's angle there; everywhere else assimp keeps half.
    const bool collada = std::string(format_.assimpId) == "collada";
    // A half angle of 0.4 is stored as 0.8 for COLLADA and as 0.4 for the other formats.
    out->mHorizontalFOV = static_cast<float>(camera.halfWidthAngle * (collada ? 2.0 : 1.0));
    out->mAspect = static_cast<float>(camera.aspect);
    out->mClipPlaneNear = static_cast<float>(camera.nearPlane);
    out->mClipPlaneFar = static_cast<float>(camera.farPlane);
    cameras_.push_back(out);
    const aiVector3D forward = vector(camera.forward);
    const aiVector3D up = vector(camera.up);
    // The cross product completes the axes: forward (0, 0, -1) and up (0, 1, 0) give right (1, 0,
    // 0), and the matrix below then has no rotation. Forward and up need to be perpendicular unit
    // vectors, or the node would also skew or scale.
    const aiVector3D right = forward ^ up;
    const aiVector3D eye = vector(camera.eye);
    aiNode* node = new aiNode(camera.name);
    // The arguments run row by row, so the columns are right, up, minus forward and the eye. The
    // node's -z therefore maps to forward and its origin to the eye.
    node->mTransformation = aiMatrix4x4(right.x, up.x, -forward.x, eye.x, right.y, up.y, -forward.y,
                                        eye.y, right.z, up.z, -forward.z, eye.z, 0, 0, 0, 1);
    return node;
  }

  const ExportScene& scene_;
  const ExportFormat& format_;
  std::string outputBase_;
  StagedOutput& output_;
  std::vector<aiMesh*> meshes_;
  std::vector<aiMaterial*> materials_;
  std::vector<aiLight*> lights_;
  std::vector<aiCamera*> cameras_;
  std::vector<aiNode*> nodes_;
  std::map<const TextureImage*, std::string> imageFiles_;
  UniqueNames pngNames_{200};
  bool built_ = false;
};

}  // namespace

// The SceneExport is a temporary that is gone once build() has returned, so the unique_ptr alone
// owns the scene during the export. The model goes to a staged path, while the error names the
// path the user asked for.
void writeWithAssimp(const ExportScene& scene, const ExportFormat& format,
                     const std::string& outputPath, StagedOutput& output) {
  std::unique_ptr<aiScene> exported = SceneExport(scene, format, outputPath, output).build();
  Assimp::Exporter exporter;
  const std::string staged = output.stagedPath(nameOf(outputPath));
  if (exporter.Export(exported.get(), format.assimpId, staged, 0) != AI_SUCCESS) {
    std::string reason = exporter.GetErrorString();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw ConvertError("cannot write " + outputPath + ": " + reason);
  }
}

}  // namespace convert
