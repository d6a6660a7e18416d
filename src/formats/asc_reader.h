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
struct SceneRecord;

// materialList is nullptr unless the shading mode is 9. Reading errors print
// their message and end the program with status 1. A record, when given,
// is told where each part was found; it changes nothing that is read.
void readScene(Scene& scene, pc::DosFile& sceneFile, pc::DosFile* materialList,
               int16_t& shadingMode, SceneRecord* record = nullptr);
void readLight(Scene& scene, pc::DosFile& sceneFile);
void readCamera(Scene& scene, pc::DosFile& sceneFile);
void readTriMesh(MeshObject& object, pc::DosFile& sceneFile, pc::DosFile* materialList,
                 int16_t& shadingMode, SceneRecord* record = nullptr);
void setMapping(ScenePoint& vertex, float u, float v);
