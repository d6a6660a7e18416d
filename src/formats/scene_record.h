// Where the reader met each part of a scene file, for a caller that wants
// more of the file than the viewer keeps (the converter: names, material
// names, light colours, lenses). Offsets count the bytes of the file as the
// reader reads them (pc::DosFile::offset). The viewer passes no record.
#pragma once

#include <cstdint>
#include <vector>

struct SceneRecord {
  enum class Kind : uint8_t { object, light, camera };
  struct FaceLine {
    uint64_t end;  // just after its C corner's index
    bool added;    // the face is in the object's faces
  };
  struct Part {
    Kind kind;
    uint64_t start;                   // just after its keyword: "Tri-mesh,", "Direct", "Camera"
    uint64_t end;                     // where the reader left it
    std::vector<FaceLine> faceLines;  // an object's, in file order
    // The vertices (by their place in the list) whose mapping coordinates
    // are not finite numbers; the viewer reads them as 0.
    std::vector<uint32_t> nonFiniteMappings;
  };
  // In file order; the objects, lights and cameras each in the order the
  // scene holds them.
  std::vector<Part> parts;
};
