// Feeds arbitrary bytes to the scene reader as a scene file, once with
// shading mode 9 (a small material list and a tiny image beside it) and once
// with mode 3. Reading errors end the run with pc::ProgramExit, which is fine;
// crashes, sanitizer reports and hangs are findings. The material list and
// the image are held in the machine's memory: the target writes no file and
// leaves the folder it runs in alone, so corpora and reproducers are found by
// the paths given on its command line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "pc/pc.h"
#include "scene/model_store.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

// A 2 x 2 colour-mapped image with a full 256-entry map.
std::vector<uint8_t> tinyImage() {
  std::vector<uint8_t> bytes = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0};
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<uint8_t>(i));
    bytes.push_back(static_cast<uint8_t>(255 - i));
    bytes.push_back(static_cast<uint8_t>(i * 7));
  }
  for (uint8_t pixel : {1, 2, 3, 4}) bytes.push_back(pixel);
  return bytes;
}

// A machine is costly to make, so one serves every input; what it records is
// forgotten after each, so that nothing grows from run to run (growth makes
// libFuzzer look for leaks after every input).
// The files the reader finds are the material list and its image, under
// both spellings the list gives; "missing.tga" is not there.
pc::TestMachine& theMachine() {
  static pc::TestMachine* machine = [] {
    auto* made = new pc::TestMachine;
    const char list[] =
        "; materials for fuzzing\n"
        "\"A\" tex.tga\n\"Blue\" TEX.TGA \"Red brick\" tex.tga\n\"r6g16b255a0\" tex.tga\n"
        "\"Broken\" missing.tga\n";
    made->useFiles({{"textures.dat", std::vector<uint8_t>(list, list + sizeof list - 1)},
                    {"tex.tga", tinyImage()},
                    {"TEX.TGA", tinyImage()}});
    return made;
  }();
  return *machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::TestMachine& machine = theMachine();
  for (int16_t mode : {9, 3}) {
    releaseSceneModel();
    releaseMaterialTable();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    std::unique_ptr<pc::DosFile> materialList;
    if (mode == 9) {
      createMaterialTable();
      materialList = pc::dosOpen("textures.dat", false);
    }
    pc::DosFile sceneFile(std::vector<uint8_t>(data, data + size));
    Scene* scene = createScene();
    int16_t shadingMode = mode;
    try {
      readScene(*scene, sceneFile, materialList.get(), shadingMode);
    } catch (const pc::ProgramExit&) {
    }
  }
  releaseMaterialTable();
  releaseSceneModel();
  machine.clearRecords();
  return 0;
}
