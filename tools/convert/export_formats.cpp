/*
 * Looks an output name's extension up in constant tables to find its writer, up axis and what is
 * kept. Both lookups go through lowerExtension, so table entries must be lower case to match. A
 * refused extension has no row in kFormats, so exportFormatFor gives nullptr for it too;
 * isRefusedFormat tells the two cases apart.
 */
#include "export_formats.h"

#include <cctype>

#include "staged_output.h"

namespace convert {
namespace {

// Binary STL and PLY rather than text; ASCII FBX, which assimp reads back
// (its binary FBX files it cannot).
constexpr ExportFormat kFormats[] = {
    {"gltf", Writer::gltf, "", UpAxis::y, true, true, true, false},
    {"glb", Writer::gltf, "", UpAxis::y, true, true, true, true},
    {"obj", Writer::assimp, "obj", UpAxis::y, true, false, false, false},
    {"dae", Writer::assimp, "collada", UpAxis::y, true, true, true, false},
    {"3ds", Writer::assimp, "3ds", UpAxis::z, true, false, false, false},
    {"fbx", Writer::assimp, "fbxa", UpAxis::y, true, true, false, false},
    {"x", Writer::assimp, "x", UpAxis::y, false, false, false, false},
    {"3mf", Writer::assimp, "3mf", UpAxis::z, false, false, false, false},
    {"stl", Writer::assimp, "stlb", UpAxis::z, false, false, false, false},
    {"ply", Writer::assimp, "plyb", UpAxis::y, false, false, false, false},
    {"assbin", Writer::assimp, "assbin", UpAxis::y, true, true, true, false},
};

constexpr const char* kRefused[] = {"x3d", "pbrt", "stp", "assxml", "json"};

}  // namespace

// The last dot counts: "part.v2.STL" gives "stl". No dot, or a dot at the end, gives an empty
// string, which matches no table entry.
std::string lowerExtension(const std::string& path) {
  const std::string name = nameOf(path);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string extension = name.substr(dot + 1);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

const ExportFormat* exportFormatFor(const std::string& path) {
  const std::string extension = lowerExtension(path);
  for (const ExportFormat& format : kFormats) {
    // The pointer is into the static table, so callers may keep it and must not free it.
    if (extension == format.extension) return &format;
  }
  return nullptr;
}

bool isRefusedFormat(const std::string& path) {
  const std::string extension = lowerExtension(path);
  for (const char* refused : kRefused) {
    if (extension == refused) return true;
  }
  return false;
}

std::string exportExtensionList() {
  std::string list;
  for (const ExportFormat& format : kFormats) {
    if (!list.empty()) list += ", ";
    list += ".";
    list += format.extension;
  }
  return list;
}

}  // namespace convert
