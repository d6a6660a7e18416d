// What a scene file holds beyond what the viewer keeps: the names of its
// objects, lights and cameras, each face's material name, the lights'
// colours and the cameras' lenses. Found in the file's text at the places
// where the viewer's reader met each part, so that each belongs to the part
// the viewer built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model.h"

struct SceneRecord;

namespace convert {

struct SceneDetails {
  // One of each for every part the file holds, in the scene's order; "" where
  // the file names none.
  std::vector<std::string> objectNames;
  // For each object, the material named after each face the object holds, in
  // the order of its faces.
  std::vector<std::vector<std::string>> faceMaterials;
  // For each object, the vertices whose mapping coordinates are not finite.
  std::vector<std::vector<uint32_t>> nonFiniteMappings;
  std::vector<std::string> lightNames;
  std::vector<std::optional<Colour>> lightColours;
  std::vector<std::string> cameraNames;
  std::vector<std::optional<double>> cameraLenses;  // millimetres
};

// text is the file as the reader read it (CR LF as LF).
SceneDetails sceneDetails(const std::string& text, const SceneRecord& record);

}  // namespace convert
