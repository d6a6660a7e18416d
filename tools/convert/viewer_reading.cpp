/*
 * Loads a scene through the viewer's reader and keeps the result for queries. The constructor
 * opens the files through the installed host, sets up the scene state the reader fills, runs it,
 * then reads the same file again as text for the details. The scene lives in currentScene, outside
 * the object, and the reader's messages collect in the host, where both the error text and the
 * warnings come from.
 */
#include "viewer_reading.h"

#include <memory>

#include "convert_error.h"
#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "scene/model_store.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "staged_output.h"

namespace convert {
namespace {

constexpr int16_t kTextured = 9;
constexpr int16_t kGouraud = 5;

// Empty lines are dropped and a last line without a newline is kept: "a\n\nb" gives "a" and "b".
// So the last element, when there is one, always has text to show.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The whole file as the reader reads it.
std::string textOf(pc::DosFile& file) {
  std::string text;
  char block[64 * 1024];
  while (const size_t got = file.read(block, sizeof block)) text.append(block, got);
  return text;
}

}  // namespace

ViewerReading::ViewerReading(const std::string& path) : host_(folderOf(path)), installed_(host_) {
  // The host already has the folder, so both files are opened by bare name.
  const std::string name = nameOf(path);
  std::unique_ptr<pc::DosFile> sceneFile = pc::dosOpen(name.c_str(), false);
  if (!sceneFile) throw ConvertError("cannot read " + path + ": no such file");
  std::unique_ptr<pc::DosFile> materialList = pc::dosOpen("textures.dat", false);
  int16_t shadingMode = materialList ? kTextured : kGouraud;
  if (materialList) createMaterialTable();
  scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  currentScene = createScene();
  SceneRecord record;
  try {
    readScene(*currentScene, *sceneFile, materialList.get(), shadingMode, &record);
  } catch (const ReaderExit&) {
    const std::vector<std::string> lines = linesOf(host_.messages());
    throw ConvertError("cannot read " + path + ": " +
                       (lines.empty() ? std::string("the reader stopped") : lines.back()));
  }
  // The reader has moved the file position, and the details need the text from its start.
  sceneFile->rewind();
  details_ = sceneDetails(textOf(*sceneFile), record);
}

// Runs before installed_ and host_ are destroyed, as members go in reverse order. It also runs
// when the constructor throws early, with no scene or material table made yet.
ViewerReading::SceneModelRelease::~SceneModelRelease() {
  releaseSceneModel();
  releaseMaterialTable();
}

const Scene& ViewerReading::scene() const { return *currentScene; }

// Lines are filtered by prefix, so a routine message with a new wording would show up as a
// warning.
std::vector<std::string> ViewerReading::warnings() const {
  std::vector<std::string> warnings;
  for (const std::string& line : linesOf(host_.messages())) {
    // The lines the reader prints for every object and every material loaded.
    if (startsWith(line, "Object has ") || startsWith(line, "Loading material ") ||
        startsWith(line, "Loaded ")) {
      continue;
    }
    warnings.push_back(line);
  }
  return warnings;
}

}  // namespace convert
