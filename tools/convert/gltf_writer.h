// Writes an exported scene as glTF 2.0 (.gltf with its data inside, or
// .glb) through tinygltf: each object one node with one mesh, a primitive
// for each material its faces use; the materials by name and colour, with
// their textures as PNG images inside the file; the lights as
// KHR_lights_punctual point lights and the cameras as perspective cameras,
// each in a node of its own name.
#pragma once

#include <string>

namespace convert {

struct ExportScene;
class StagedOutput;

// binary: GLB. A ConvertError when the file cannot be written.
void writeGltf(const ExportScene& scene, bool binary, const std::string& outputPath,
               StagedOutput& output);

}  // namespace convert
