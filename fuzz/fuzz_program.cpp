// The whole program on the tests' machine: start-up with a scene made of the
// input, the text screens and the menu, a short viewing run driven by keys
// from the input, and the shutdown. Nothing is written to disk and nothing
// sleeps (the machine's clock moves only through delays). Endings through
// pc::terminate (reading errors, missing files) are fine; crashes, sanitizer
// reports, leaks, hangs, exit statuses other than 0 and 1, and frames drawn
// on two threads that differ from those drawn on one are findings.
// The input: see program_input.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/startup.h"
#include "program_input.h"
#include "render/frame_draw.h"
#include "support/test_machine.h"

namespace {

std::vector<uint8_t> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz_program: cannot read %s\n", path.c_str());
    std::abort();
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A 2 x 2 image with a full colour map.
std::vector<uint8_t> tinyImage() {
  std::vector<uint8_t> bytes = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0};
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<uint8_t>(i & 63));
    bytes.push_back(static_cast<uint8_t>((255 - i) & 63));
    bytes.push_back(static_cast<uint8_t>((i * 7) & 63));
  }
  for (uint8_t pixel : {1, 2, 3, 4}) bytes.push_back(pixel);
  return bytes;
}

// Every file the program may open besides the scene: the material list
// (two entries to a line), its images with their LiteTable files, and
// phong.pal, from the samples where they exist there.
std::map<std::string, std::vector<uint8_t>> makeFiles() {
  const std::string samples = TROVAK_SOURCE_DIR "/samples/";
  std::map<std::string, std::vector<uint8_t>> files;
  std::string list = "; materials for fuzzing\n";
  for (size_t i = 0; i < std::size(fuzz::kMaterials); ++i) {
    list += std::string("\"") + fuzz::kMaterials[i].name + "\" " + fuzz::kMaterials[i].image;
    list += i % 2 == 1 ? "\n" : " ";
  }
  files["textures.dat"] = bytesOf(list + "\n");
  files["CHECKER.TGA"] = readWhole(samples + "CHECKER.TGA");
  files["BRICKS.TGA"] = readWhole(samples + "BRICKS.TGA");
  files["NOLITE.TGA"] = files["CHECKER.TGA"];
  files["TINY.TGA"] = tinyImage();
  files["CHECKER.dat"] = readWhole(samples + "CHECKER.dat");
  files["BRICKS.dat"] = files["CHECKER.dat"];
  files["TINY.dat"] = files["CHECKER.dat"];
  files["phong.pal"] = readWhole(samples + "phong.pal");
  return files;
}

// What a run showed.
struct Run {
  int status = 0;
  std::string output;
  std::vector<uint64_t> frames;  // digests, when asked for
};

Run runProgram(const fuzz::ProgramInput& input, unsigned threads, bool digests,
               bool facesInMemoryOrder = false) {
  static const std::map<std::string, std::vector<uint8_t>> kFiles = makeFiles();
  static const bool kVerbose = std::getenv("TROVAK_FUZZ_VERBOSE") != nullptr;
  Run run;
  resetProgramState();
  {
    pc::TestMachine machine;
    std::map<std::string, std::vector<uint8_t>> files = kFiles;
    files[fuzz::kSceneName] = input.scene;
    machine.useFiles(std::move(files));
    if (digests) machine.keepFrameDigests();
    switch (input.adapter) {
      case fuzz::Adapter::Vbe2:
        break;
      case fuzz::Adapter::Vbe12:
        machine.setVbeVersion(0x0102);
        break;
      case fuzz::Adapter::None:
        machine.setVbeVersion(0);
        break;
      case fuzz::Adapter::WithoutMode: {
        // The SuperVGA modes behind menu keys 2, 3 and 4.
        const uint16_t modes[] = {0x10F, 0x101, 0x112};
        std::vector<uint16_t> others;
        for (int key = 2; key <= 4; ++key) {
          if (key != input.screenKey - '0') others.push_back(modes[key - 2]);
        }
        machine.setVbeModes(others);
        break;
      }
    }

    // Both text screens, then the menu.
    machine.typeKeys("  ");
    if (input.menuDetour) {
      machine.typeKeys("x");
      std::vector<uint8_t> greyUp;
      fuzz::appendKey(greyUp, fuzz::kUp | fuzz::kGrey);
      fuzz::appendKey(greyUp, fuzz::kUp | fuzz::kGrey | fuzz::kBreak);
      machine.queueScanCodes(greyUp);
    }
    machine.typeKeys(input.menuExit ? std::string("5") : std::string(1, input.screenKey));
    for (const fuzz::FrameKeys& frame : input.frames) {
      machine.queueScanCodes(frame.bytes, frame.frame);
    }

    std::vector<std::string> arguments = {"trovak", fuzz::kSceneName, input.shading};
    if (input.automatic) {
      for (int angle : input.angles) arguments.push_back(std::to_string(angle));
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    setDrawingThreads(threads);
    // Every frame of the run on two threads goes through their path.
    frame_draw::setParallelFrom(threads > 1 ? 1 : frame_draw::kDefaultParallelFrom);
    // The threads' faces job goes through the faces in memory order or in last
    // frame's order: the frames must be the same.
    frame_draw::setFacesInMemoryOrderFrom(
        facesInMemoryOrder ? 1 : frame_draw::kDefaultFacesInMemoryOrderFrom);
    try {
      run.status = runViewer(static_cast<int>(argv.size()), argv.data());
    } catch (const pc::ProgramExit& exit) {
      run.status = exit.status;
    }
    setDrawingThreads(1);
    frame_draw::setParallelFrom(frame_draw::kDefaultParallelFrom);
    frame_draw::setFacesInMemoryOrderFrom(frame_draw::kDefaultFacesInMemoryOrderFrom);
    run.output = machine.output() + machine.errors();
    run.frames = machine.frameDigests();
    // To see what an input does: TROVAK_FUZZ_VERBOSE=1 fuzz_program FILE
    if (kVerbose) {
      std::fprintf(stderr, "%s-- status %d, %d frames shown on %u threads\n", run.output.c_str(),
                   run.status, machine.framesShown(), threads);
    }
  }
  resetProgramState();
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ProgramInput input = fuzz::splitProgramInput(data, size);
  const Run run = runProgram(input, 1, input.twoThreads);
  // A run ends normally (0) or with a message and status 1; the keys always
  // end with Esc and every modifier released, so the viewer never waits for
  // more (2).
  if (run.status != 0 && run.status != 1) {
    std::fprintf(stderr, "fuzz_program: exit status %d\n%s", run.status, run.output.c_str());
    std::abort();
  }
  if (input.twoThreads) {
    // The frames come out the same whatever the number of drawing threads
    // and whichever way their faces job goes (in memory order for inputs of
    // even size).
    const Run threaded = runProgram(input, 2, true, size % 2 == 0);
    if (threaded.status != run.status || threaded.output != run.output ||
        threaded.frames != run.frames) {
      std::fprintf(stderr, "fuzz_program: two drawing threads showed other frames than one\n");
      std::abort();
    }
  }
  return 0;
}
