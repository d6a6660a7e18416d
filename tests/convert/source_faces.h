// The faces a model holds as assimp gives them, to compare with what the
// viewer reads from a converted scene.
#pragma once

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <string>
#include <vector>

namespace convert_test {

// The triangles of every mesh instance of the node tree, as assimp gives
// them once polygons are split and points, lines and faces with coinciding
// corners are left out.
inline size_t sourceFaces(const std::string& path) {
  Assimp::Importer importer;
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                              aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  importer.SetPropertyBool(AI_CONFIG_PP_FD_REMOVE, true);
  importer.SetPropertyBool(AI_CONFIG_PP_FD_CHECKAREA, false);
  const aiScene* scene = importer.ReadFile(
      path, aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_FindDegenerates);
  if (scene == nullptr) return 0;
  size_t faces = 0;
  std::vector<const aiNode*> nodes = {scene->mRootNode};
  while (!nodes.empty()) {
    const aiNode* node = nodes.back();
    nodes.pop_back();
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
      const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
      for (unsigned int f = 0; f < mesh->mNumFaces; ++f) faces += mesh->mFaces[f].mNumIndices == 3;
    }
    nodes.insert(nodes.end(), node->mChildren, node->mChildren + node->mNumChildren);
  }
  return faces;
}

}  // namespace convert_test
