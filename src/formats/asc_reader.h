// The 3D Studio ASCII scene reader: the top-level scan, lights, cameras and
// Tri-mesh sections.
#pragma once

#include <cstdint>

namespace pc {
class DosFile;
}
struct Scene;
struct MeshObject;
struct ScenePoint;

// materialList is nullptr unless the shading mode is 9. Reading errors print
// their message and end the program with status 1.
void readScene(Scene& scene, pc::DosFile& sceneFile, pc::DosFile* materialList,
               int16_t& shadingMode);
void readLight(Scene& scene, pc::DosFile& sceneFile);
void readCamera(Scene& scene, pc::DosFile& sceneFile);
void readTriMesh(MeshObject& object, pc::DosFile& sceneFile, pc::DosFile* materialList,
                 int16_t& shadingMode);
void setMapping(ScenePoint& vertex, float u, float v);
