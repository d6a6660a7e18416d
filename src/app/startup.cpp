// Start-up: the command line, the files, reading the scene, the text screens,
// the screen mode, one timed viewing loop, and the shutdown report.
#include "app/startup.h"

#include <cstdint>
#include <memory>
#include <new>

#include "app/automatic.h"
#include "app/interactive.h"
#include "display/palette.h"
#include "display/video.h"
#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "pc/pc.h"
#include "render/draw_frame.h"
#include "render/textured.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/trig.h"

namespace {

// Any allocation that cannot be satisfied ends the program the same way.
void outOfMemory() {
  pc::print("Out of memory\n");
  // operator new calls its handler again for as long as the handler returns, so this one has to
  // end the program.
  pc::terminate(1);
}

// The shading mode when the command line gives none: texture mapping.
constexpr int16_t kDefaultShadingMode = 9;

}  // namespace

void printTimeTaken(uint32_t firstTick, uint32_t secondTick) {
  // Unsigned subtraction stays right when the counter wraps past 2^32: 0xFFFFFFFE to 3 is 5 ticks.
  // A difference of 91 ticks prints as 5.00 seconds.
  const uint32_t elapsed = secondTick - firstTick;
  pc::print("Time taken = %4.2f seconds\n", static_cast<float>(elapsed) / ticksPerSecond);
}

void setDrawingThreads(unsigned count) { render::setDrawingThreads(count); }

bool useInstructionSetNamed(std::string_view name, std::string& reason) {
  std::string runs;
  // The list of sets this CPU can run is gathered first, as the second refusal below quotes it.
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512, simd::InstructionSet::kWasm128}) {
    if (!simd::supported(set)) continue;
    runs += runs.empty() ? "" : ", ";
    runs += simd::nameOf(set);
  }
  const std::optional<simd::InstructionSet> set = simd::instructionSetNamed(name);
  if (!set) {
    reason = "not one of scalar, sse2, avx2, avx512, wasm128";
    return false;
  }
  if (!simd::useInstructionSet(*set)) {
    reason = "this CPU or build does not run it (it runs " + runs + ")";
    return false;
  }
  return true;
}

int runViewer(int argc, const char* const* argv) {
  // Installed before the first allocation here, so running out of memory prints a message instead
  // of throwing std::bad_alloc.
  std::set_new_handler(outOfMemory);

  if (argc < 2) {
    printUsage();
    pc::terminate(0);
  }
  const char* scenePath = argv[1];
  // Not const: initShadingPalette takes it by reference and turns 9 into 5 when no material was
  // loaded.
  int16_t shadingMode = argc > 2 ? parseNumber(argv[2]) : kDefaultShadingMode;
  // A third argument alone selects the automatic run, whatever its value; angles left out are 0,
  // so a lone 10 gives 10, 0, 0.
  const bool automaticRun = argc > 3;
  const int16_t autoAngleX = automaticRun ? parseNumber(argv[3]) : 0;
  const int16_t autoAngleY = argc > 4 ? parseNumber(argv[4]) : 0;
  const int16_t autoAngleZ = argc > 5 ? parseNumber(argv[5]) : 0;

  std::unique_ptr<pc::DosFile> sceneFile = pc::dosOpen(scenePath, false);
  if (!sceneFile) {
    pc::print("Error opening file %s\n", scenePath);
    printUsage();
    pc::terminate(1);
  }

  std::unique_ptr<pc::DosFile> materialList;
  // Fixed here because shadingMode may have dropped from 9 to 5 by shutdown, when the table made
  // below must still be released.
  const bool withMaterials = shadingMode == 9;
  if (withMaterials) {
    materialList = pc::dosOpen("textures.dat", false);
    if (!materialList) {
      pc::print("Error opening file TEXTURES.DAT\n");
      pc::terminate(1);
    }
    createMaterialTable();
  }

  scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);

  biosSetVideoMode(3);
  printBanner();
  pc::print("Loading %s...\n", scenePath);

  currentScene = createScene();
  readScene(*currentScene, *sceneFile, materialList.get(), shadingMode);

  buildTrigTables();

  pc::print("Cameras = %d, Lights = %d \n", cameraCount(*currentScene), lightCount(*currentScene));
  pc::print("Press a key...\n");
  // The wait lets the text be read before the next mode set clears the screen.
  pc::getch();

  biosSetVideoMode(3);
  printHelp();
  pc::print("Press a key...\n");
  pc::getch();

  biosSetVideoMode(3);
  Display.VideoMode = chooseVideoMode();
  prepareDisplay(Display.VideoMode);
  chooseTexturedTriangleRoutine(Display.VideoMode);
  setVideoMode(Display.VideoMode);
  // Comes after readScene, since mode 9 looks at the first loaded material, and after the mode
  // set, since the upload goes by Display.VideoMode and a BIOS mode set loads default colours.
  initShadingPalette(shadingMode);

  // Read only now, so that loading and the waits for a key stay out of the reported time.
  const uint32_t firstTick = pc::biosTickCount();
  if (automaticRun) {
    runAutomatic(autoAngleX, autoAngleY, autoAngleZ);
  } else {
    runInteractive();
  }
  const uint32_t secondTick = pc::biosTickCount();

  // Back to the earlier mode first, so that the report below is printed there.
  restoreVideoMode();
  printTimeTaken(firstTick, secondTick);
  printClosingPanel();

  sceneFile.reset();
  materialList.reset();
  if (withMaterials) releaseMaterialTable();
  return 0;
}
