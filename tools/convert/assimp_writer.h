// Writes an exported scene through the Open Asset Import Library's
// exporters: each object one node, with one mesh per material its faces use,
// the viewer's vertex normals, the mapping coordinates as the viewer uses
// them, the materials by name and colour with their textures as PNG images
// beside the file, and the lights and cameras where the format holds them.
#pragma once

#include <string>

namespace convert {

struct ExportFormat;
struct ExportScene;
class StagedOutput;

// A ConvertError when assimp cannot write the file.
void writeWithAssimp(const ExportScene& scene, const ExportFormat& format,
                     const std::string& outputPath, StagedOutput& output);

}  // namespace convert
