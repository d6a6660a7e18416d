// The formats a scene file is written to, each in its own axis convention,
// and what each one's writer keeps.
#pragma once

#include <string>

namespace convert {

// Which axis of the written file points up: y as glTF, OBJ, COLLADA (its
// up_axis says so), X, FBX and PLY (as scanned models mostly stand) have it;
// z as 3D Studio (the scene file's own axes), 3MF (by its definition) and
// STL (as 3D printing takes it).
enum class UpAxis { y, z };

enum class Writer { assimp, gltf };

struct ExportFormat {
  const char* extension;  // lower case, without the dot
  Writer writer;
  const char* assimpId;  // assimp's exporter, for Writer::assimp
  UpAxis up;
  bool materials;  // materials and textures
  bool lights;     // point lights
  bool cameras;
  bool binary;  // glb rather than gltf
};

// The format for a file name's extension, in any case; nullptr when none is
// written.
const ExportFormat* exportFormatFor(const std::string& path);

// Extensions that assimp would write but whose files are broken or cannot
// be read back (x3d and pbrt crash the library, stp, assxml and json cannot
// be read by it): refused before anything is read.
bool isRefusedFormat(const std::string& path);

// ".obj, .stl, ..." for messages and the usage.
std::string exportExtensionList();

std::string lowerExtension(const std::string& path);

}  // namespace convert
