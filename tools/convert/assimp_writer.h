// Writes the scene the viewer's reader built through the Open Asset Import
// Library's exporters, the format chosen by the output's extension: the
// objects (split by texture, one assimp mesh each), the viewer's own vertex
// normals, the mapping coordinates as the viewer uses them, the materials
// with their textures as PNG images, the lights and the cameras.
#pragma once

#include <string>

struct Scene;

namespace convert {

class StagedOutput;

// The assimp exporter for a file name's extension (".obj", ".glb", ...), or
// "" when assimp writes no such format.
std::string exportFormatFor(const std::string& path);

// A ConvertError when assimp cannot write the file.
void writeWithAssimp(const Scene& scene, const std::string& outputPath, StagedOutput& output);

}  // namespace convert
