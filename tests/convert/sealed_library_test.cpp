// The model library sealed in a child process: damaged copies of Debian's
// assimp test models (made here, never kept) that crash, assert, loop or run
// out of memory inside assimp end the converter with one line and status 1,
// and leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert_fixture.h"
#include "damaged_models.h"

namespace {

using convert_test::convertCommand;
using convert_test::fileText;
using convert_test::listFolder;
using convert_test::run;
using convert_test::RunResult;
using convert_test::ScratchFolder;
using convert_test::writeText;

const std::string kModels = "/usr/share/assimp/models";

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// OFF's counts line promising far more vertices and faces than follow.
std::string hugeCounts(std::string off) {
  const size_t line = off.find('\n');
  const size_t end = off.find('\n', line + 1);
  return off.substr(0, line + 1) + "200000000 100000000 0" + off.substr(end);
}

struct DamagedModel {
  const char* kind;
  const char* model;  // under kModels
  enum { Cut, Flip, FirstBytes, HugeCounts } damage;
  uint32_t seed;  // for Cut and Flip; the byte count for FirstBytes
  const char* ending;
};

const DamagedModel kDamaged[] = {
    {"crash", "OpenGEX/empty_camera.ogex", DamagedModel::Cut, 1, "crashed (signal 11)"},
    {"crash", "X/test_cube_binary.x", DamagedModel::Flip, 27, "crashed (signal 11)"},
    {"assert", "3MF/box.3mf", DamagedModel::Flip, 3, "crashed (signal 6)"},
    // After 1 s of processor time, or on a busy machine 2 s on the clock.
    {"loop", "PLY/cube.ply", DamagedModel::FirstBytes, 32, "gave up after "},
    {"loop", "PLY/cube_binary.ply", DamagedModel::FirstBytes, 32, "gave up after "},
    {"memory", "OFF/Cube.off", DamagedModel::HugeCounts, 0, "needs more than "},
};

std::string damagedBytes(const DamagedModel& damaged, const std::string& bytes) {
  switch (damaged.damage) {
    case DamagedModel::Cut:
      return convert_test::truncatedCopy(bytes, damaged.seed);
    case DamagedModel::Flip:
      return convert_test::flippedCopy(bytes, damaged.seed);
    case DamagedModel::FirstBytes:
      return bytes.substr(0, damaged.seed);
    case DamagedModel::HugeCounts:
      return hugeCounts(bytes);
  }
  return bytes;
}

std::string extensionOf(const std::string& path) { return path.substr(path.find_last_of('.')); }

TEST(SealedLibrary, EachKindOfFailureEndsInOneLineWithNothingLeftBehind) {
  for (const DamagedModel& damaged : kDamaged) {
    const std::string model = kModels + "/" + damaged.model;
    const std::string bytes = fileText(model);
    if (bytes.empty()) GTEST_SKIP() << model << " is not installed (assimp-testmodels)";
    if (kThreadSanitizer && std::string(damaged.kind) == "memory") continue;
    ScratchFolder folder;
    const std::string input = std::string("damaged") + extensionOf(damaged.model);
    writeText(folder / input, damagedBytes(damaged, bytes));
    const std::vector<std::string> before = listFolder(folder.path());
    // The loops meet a limit of one second; the others are given time enough
    // to reach their own ending on a busy machine of few cores.
    const bool loops = std::string(damaged.kind) == "loop";
    const std::string limit = loops ? "--time-limit 1 " : "--time-limit 30 ";
    const RunResult result = run(folder.path(), convertCommand(limit + input + " out/deep/M.ASC"));
    const std::string expected =
        "trovak-convert: cannot read " + input + ": the model library " + damaged.ending;
    EXPECT_EQ(result.status, 1) << damaged.kind << " " << damaged.model;
    EXPECT_EQ(lineCount(result.err), 1u) << damaged.model << ": " << result.err;
    EXPECT_EQ(result.err.rfind(expected, 0), 0u) << damaged.model << ": " << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(listFolder(folder.path()), before) << damaged.model;
  }
}

// A child that waits without using the processor (here on a named pipe no
// one writes) meets the wall clock: twice the processor time.
TEST(SealedLibrary, AChildStuckWaitingEndsOnTheClock) {
  ScratchFolder folder;
  ASSERT_EQ(mkfifo((folder / "stuck.obj").c_str(), 0600), 0);
  const std::vector<std::string> before = listFolder(folder.path());
  const RunResult result = run(folder.path(), convertCommand("--time-limit 1 stuck.obj out/M.ASC"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "trovak-convert: cannot read stuck.obj: the model library gave up after 2 s\n");
  EXPECT_EQ(listFolder(folder.path()), before);
}

// The writers that crash inside assimp end as the writing side's failure (or
// are refused up front, or written whole): never a crash of the converter,
// never a folder or a staging folder left behind.
TEST(SealedLibrary, AWriterThatCrashesLeavesNothingBehind) {
  ScratchFolder folder;
  const std::string samples = std::string(TROVAK_SOURCE_DIR) + "/samples";
  for (const char* output : {"out/scene.x3d", "out/scene.pbrt"}) {
    const RunResult result =
        run(folder.path(), convertCommand("'" + samples + "/scene.asc' " + output));
    if (result.status == 0) {
      EXPECT_TRUE(convert_test::exists(folder / output)) << output;
      std::system(("rm -rf '" + folder.path() + "/out'").c_str());
      continue;
    }
    EXPECT_EQ(lineCount(result.err), 1u) << output << ": " << result.err;
    EXPECT_EQ(result.err.rfind("trovak-convert: ", 0), 0u) << result.err;
    if (result.status == 1) {
      EXPECT_NE(result.err.find(std::string("cannot write ") + output + ": "), std::string::npos)
          << result.err;
    } else {
      EXPECT_EQ(result.status, 2) << output;
    }
    EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{}) << output;
  }
}

// A signal to the converter ends the child, removes the staging folder and
// the folders made for the output, and then ends the converter by itself.
TEST(SealedLibrary, ASignalEndsTheChildAndCleansUp) {
  const std::string bytes = fileText(kModels + "/PLY/cube.ply");
  if (bytes.empty()) GTEST_SKIP() << "assimp-testmodels are not installed";
  ScratchFolder folder;
  writeText(folder / "loop.ply", bytes.substr(0, 32));
  const std::vector<std::string> before = listFolder(folder.path());
  // (A shell's background job ignores SIGINT, and an ignored signal stays
  // ignored: SIGTERM and SIGHUP are sent.)
  const struct {
    const char* name;
    int number;
  } signals[] = {{"TERM", 15}, {"HUP", 1}};
  for (const auto& [signal, number] : signals) {
    const RunResult result = run(folder.path(), "( " + convertCommand("loop.ply out/deep/M.ASC") +
                                                    " & pid=$!; sleep 0.3; kill -" + signal +
                                                    " $pid; wait $pid; echo $? )");
    EXPECT_EQ(result.out, std::to_string(128 + number) + "\n") << signal;
    EXPECT_EQ(listFolder(folder.path()), before) << signal;
  }
}

// Truncations and flips with fixed seeds of a few models of each kind of
// reader: whatever the library does with them, the converter ends with a
// whole scene (status 0) or one line and nothing left behind (status 1).
TEST(SealedLibrary, DamagedModelsEndWholeOrWithOneLine) {
  const char* models[] = {"OBJ/box.obj",
                          "PLY/cube.ply",
                          "OFF/Cube.off",
                          "STL/Spider_ascii.stl",
                          "3DS/fels.3ds",
                          "X/test.x",
                          "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
                          "SMD/triangle.smd"};
  int tried = 0;
  for (const char* name : models) {
    const std::string bytes = fileText(kModels + "/" + name);
    if (bytes.empty()) continue;
    for (uint32_t seed = 100; seed < 103; ++seed) {
      for (bool flip : {false, true}) {
        ScratchFolder folder;
        const std::string input = "damaged" + extensionOf(name);
        writeText(folder / input, flip ? convert_test::flippedCopy(bytes, seed)
                                       : convert_test::truncatedCopy(bytes, seed));
        const std::vector<std::string> before = listFolder(folder.path());
        const RunResult result =
            run(folder.path(), convertCommand("--time-limit 1 " + input + " out/M.ASC"));
        const std::string what =
            std::string(name) + (flip ? " flip " : " cut ") + std::to_string(seed);
        ++tried;
        if (result.status == 0) {
          EXPECT_TRUE(convert_test::exists(folder / "out/M.ASC")) << what;
          continue;
        }
        EXPECT_EQ(result.status, 1) << what << ": " << result.err;
        // Warnings about textures may come before the one line of the failure.
        const size_t last = result.err.rfind('\n', result.err.size() - 2);
        const std::string line = result.err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(line.rfind("trovak-convert: ", 0), 0u) << what << ": " << result.err;
        EXPECT_EQ(result.err.find("ended unexpectedly"), std::string::npos)
            << what << ": " << result.err;
        EXPECT_EQ(listFolder(folder.path()), before) << what;
      }
    }
  }
  if (tried == 0) GTEST_SKIP() << "assimp-testmodels are not installed";
}

}  // namespace

namespace {

TEST(SealedLibrary, TheTimeLimitIsAWholeNumberOfSecondsUpToADay) {
  const struct {
    std::vector<const char*> arguments;
    bool accepted;
    int seconds;
  } cases[] = {
      {{"a.obj", "b.asc"}, true, 60},
      {{"--time-limit", "5", "a.obj", "b.asc"}, true, 5},
      {{"a.obj", "b.asc", "--time-limit", "86400"}, true, 86400},
      {{"--time-limit", "0", "a.obj", "b.asc"}, false, 0},
      {{"--time-limit", "-3", "a.obj", "b.asc"}, false, 0},
      {{"--time-limit", "86401", "a.obj", "b.asc"}, false, 0},
      {{"--time-limit", "2.5", "a.obj", "b.asc"}, false, 0},
      {{"--time-limit", "99999999999999999999", "a.obj", "b.asc"}, false, 0},
      {{"a.obj", "b.asc", "--time-limit"}, false, 0},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"trovak-convert"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    convert::ConvertOptions options;
    std::string error;
    const bool accepted =
        convert::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
    EXPECT_EQ(accepted, c.accepted) << argv.back() << ": " << error;
    if (c.accepted) {
      EXPECT_EQ(options.timeLimit, c.seconds);
    } else {
      EXPECT_NE(error.find("--time-limit"), std::string::npos) << error;
    }
  }
}

}  // namespace
