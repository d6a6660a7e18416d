// The interactive viewing loop run on the emulated PC with scan codes queued
// frame by frame.
#include "app/interactive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "display/video.h"
#include "pc/scan_codes.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

enum Key : uint8_t {
  Esc = pc::scanCode("Esc"),
  D0 = pc::scanCode("0"),
  D1 = pc::scanCode("1"),
  D3 = pc::scanCode("3"),
  D5 = pc::scanCode("5"),
  D7 = pc::scanCode("7"),
  D9 = pc::scanCode("9"),
  Tab = pc::scanCode("Tab"),
  O = pc::scanCode("O"),
  Ctrl = pc::scanCode("Ctrl"),
  L = pc::scanCode("L"),
  LShift = pc::scanCode("LShift"),
  C = pc::scanCode("C"),
  S = pc::scanCode("S"),
  Alt = pc::scanCode("Alt"),
  Up = pc::scanCode("Up"),
  KpMinus = pc::scanCode("KpMinus"),
  Left = pc::scanCode("Left"),
  KpPlus = pc::scanCode("KpPlus"),
};

class InteractiveLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    buildTrigTables();
    scratchPoint = newScenePoint(0, 0, 1);
    scene = createScene();
    currentScene = scene;
  }
  void TearDown() override { resetProgramState(); }

  // A triangle of side 20 with a corner at (x, 0, z).
  MeshObject* addTriangle(float x, float z) {
    MeshObject* object = addMeshObject(*scene);
    addVertex(*object, x, 0, z);
    addVertex(*object, x + 20, 0, z);
    addVertex(*object, x, 20, z);
    addFaceByIndices(*object, 0, 1, 2);
    setShadingMode(*object, 5);
    prepareVertexNormals(*object);
    computeMidpoint(*object);
    return object;
  }
  // The near object is first in the file; the far one comes first in the
  // depth order once a frame has been sorted.
  void addNearAndFar() {
    nearObject = addTriangle(200, 0);
    farObject = addTriangle(-220, 300);
  }

  // The key is held in frames from to until - 1.
  void hold(uint8_t key, int from, int until) {
    machine.queueScanCodes({key}, from);
    machine.queueScanCodes({static_cast<uint8_t>(key | 0x80)}, until);
  }
  void quitAt(int frame) { machine.queueScanCodes({Esc}, frame); }

  void run() {
    supplyDefaults(*scene);
    Display.VideoMode = kModeVga;
    prepareDisplay(kModeVga);
    setVideoMode(kModeVga);
    outputBefore = machine.output().size();
    traceBefore = machine.trace().size();
    framesBefore = machine.framesShown();
    runInteractive();
  }

  // Trace lines of the loop that begin with prefix.
  std::vector<std::string> traced(const std::string& prefix) const {
    std::vector<std::string> lines;
    const auto all = machine.trace();
    for (size_t i = traceBefore; i < all.size(); ++i) {
      if (all[i].rfind(prefix, 0) == 0) lines.push_back(all[i]);
    }
    return lines;
  }
  int framesRun() const { return machine.framesShown() - framesBefore; }
  // Positions of the pixels of colour value 255 on the display, as y * 320 + x.
  std::vector<int> markerPixels() {
    std::vector<int> found;
    for (int i = 0; i < 64000; ++i) {
      if (machine.vgaMemory()[i] == 255) found.push_back(i);
    }
    return found;
  }

  pc::TestMachine machine;
  Scene* scene = nullptr;
  MeshObject* nearObject = nullptr;
  MeshObject* farObject = nullptr;
  size_t outputBefore = 0;
  size_t traceBefore = 0;
  int framesBefore = 0;
};

bool movedByUp(const Vector3& before, const Vector3& after) {
  return std::fabs(after.x - before.x) < 1e-3f && std::fabs(after.y - before.y) < 1e-3f &&
         std::fabs(after.z - (before.z - 4)) < 1e-3f;
}
bool unmoved(const Vector3& before, const Vector3& after) {
  return before.x == after.x && before.y == after.y && before.z == after.z;
}

// A selection in frame 2, then Up held in frame 3: which items moved by the
// step towards the eye.
struct SelectionCase {
  const char* name;
  std::vector<uint8_t> keys;
  std::set<std::string> moved;
  std::vector<std::string> sounds;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

const SelectionCase kSelectionCases[] = {
    {"WholeSceneAtStart", {}, {"nearVertex", "nearOrigin", "farVertex", "farOrigin"}, {}},
    {"S", {S}, {"nearVertex", "nearOrigin", "farVertex", "farOrigin"}, {}},
    {"OTakesTheFarthest", {O}, {"farVertex", "farOrigin"}, {}},
    // The selected object is still the first of the file: nothing was chosen yet.
    {"ShiftOMovesTheOriginAlone", {LShift, O}, {"nearOrigin"}, {"sound 3500"}},
    {"L", {L}, {"light"}, {}},
    {"C", {C}, {"position"}, {}},
    {"ShiftC", {LShift, C}, {"target"}, {"sound 700"}},
};

class Selection : public InteractiveLoop, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, MovesTheSelectedItem) {
  addNearAndFar();
  addLight(*scene, 0, 0, 0);
  for (uint8_t key : GetParam().keys) hold(key, 2, 3);
  hold(Up, 3, 4);
  quitAt(4);
  supplyDefaults(*scene);
  struct Item {
    const char* name;
    ScenePoint* point;
    Vector3 before;
  };
  std::vector<Item> items = {
      {"nearVertex", &nearObject->vertices[0], {}},
      {"nearOrigin", nearObject->originPoint, {}},
      {"farVertex", &farObject->vertices[0], {}},
      {"farOrigin", farObject->originPoint, {}},
      {"light", scene->lights[0], {}},
      {"position", currentCamera->position, {}},
      {"target", currentCamera->target, {}},
  };
  for (Item& item : items) item.before = item.point->world;
  run();
  for (const Item& item : items) {
    if (GetParam().moved.count(item.name)) {
      EXPECT_TRUE(movedByUp(item.before, item.point->world)) << item.name << " did not move";
    } else {
      EXPECT_TRUE(unmoved(item.before, item.point->world)) << item.name << " moved";
    }
  }
  EXPECT_EQ(traced("sound"), GetParam().sounds);
  if (!GetParam().sounds.empty()) {
    // The tone, its 100 ms and the tone off, one after another.
    const auto all = machine.trace();
    const auto beep = std::find(all.begin(), all.end(), GetParam().sounds[0]);
    ASSERT_GE(std::distance(beep, all.end()), 3) << "no complete beep";
    EXPECT_EQ(beep[1], "delay 100");
    EXPECT_EQ(beep[2], "nosound");
  }
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, Selection, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractiveLoop, HeldShiftCBeepsEveryFrame) {
  hold(LShift, 1, 4);
  hold(C, 1, 4);
  quitAt(4);
  run();
  EXPECT_EQ(traced("sound"), (std::vector<std::string>{"sound 700", "sound 700", "sound 700"}));
}

// In one frame the selection comes before the motion, and the step changes
// only after it.
TEST_F(InteractiveLoop, SelectThenMoveThenChangeTheStep) {
  addNearAndFar();
  addLight(*scene, 0, 0, 0);
  const Vector3 vertex = nearObject->vertices[0].world;
  hold(L, 1, 2);
  hold(Up, 1, 2);
  hold(KpPlus, 1, 2);
  quitAt(2);
  run();
  EXPECT_TRUE(movedByUp({0, 0, 0}, scene->lights[0]->world));
  EXPECT_TRUE(unmoved(vertex, nearObject->vertices[0].world));
}

// C re-bases the eye onto its target, Left then orbits it by the step, and
// Up moves it along the axes recomputed from where it now stands.
TEST_F(InteractiveLoop, CameraOrbitsItsTargetAndMovesAlongItsNewAxes) {
  addCamera(*scene, 0, 0, -924, 0, 0, 100);
  hold(C, 2, 3);
  hold(Left, 3, 4);
  hold(Up, 4, 5);
  quitAt(5);
  run();
  const Vector3 eye = currentCamera->position->world;
  EXPECT_NEAR(eye.x, -1028 * std::sin(4 * M_PI / 180), 1e-2);
  EXPECT_NEAR(eye.y, 0, 1e-3);
  EXPECT_NEAR(eye.z, 100 - 1028 * std::cos(4 * M_PI / 180), 1e-2);
}

// Three lights on screen at (160, 100), (176, 92) and (144, 108); L held for
// n frames steps through them, one per frame, and the last frame shows the
// selected one as a single pixel of colour value 255.
struct MarkerCase {
  const char* name;
  uint8_t key;
  int framesHeld;
  int markedLight;  // -1: no marker
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

const MarkerCase kMarkerCases[] = {
    {"NoSelection", L, 0, -1}, {"LOnce", L, 1, 0},           {"LTwice", L, 2, 1},
    {"LThrice", L, 3, 2},      {"LFourTimesWraps", L, 4, 0}, {"CameraHasNoMarker", C, 1, -1},
};

class Marker : public InteractiveLoop, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, ShowsTheSelectedLight) {
  addLight(*scene, 0, 0, 0);
  addLight(*scene, 64, 32, 0);
  addLight(*scene, -64, -32, 0);
  const int n = GetParam().framesHeld;
  if (n > 0) hold(GetParam().key, 1, n + 1);
  quitAt(n + 2);
  run();
  EXPECT_EQ(framesRun(), n + 1);
  const int pixels[] = {100 * 320 + 160, 92 * 320 + 176, 108 * 320 + 144};
  const std::vector<int> expected = GetParam().markedLight < 0
                                        ? std::vector<int>{}
                                        : std::vector<int>{pixels[GetParam().markedLight]};
  EXPECT_EQ(markerPixels(), expected);
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, Marker, ::testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CameraCase {
  int presses;
  int expected;
};

class CameraCycle : public InteractiveLoop, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraCycle, CStepsThroughTheCamerasAndWraps) {
  addCamera(*scene, 0, 0, -1024, 0, 0, 0);
  addCamera(*scene, 0, 0, 1024, 0, 0, 0);
  hold(C, 1, GetParam().presses + 1);
  quitAt(GetParam().presses + 1);
  run();
  EXPECT_EQ(currentCamera, scene->cameras[GetParam().expected]);
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, CameraCycle,
                         ::testing::Values(CameraCase{1, 0}, CameraCase{2, 1}, CameraCase{3, 0}));

// The light selected in frame 1; a keypad key held for some frames; then Up
// for one frame moves the light by the new step.
struct StepCase {
  const char* name;
  uint8_t key;
  int frames;
  float lightZ;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const StepCase kStepCases[] = {
    {"PlusTenFramesGives14", KpPlus, 10, -14},
    {"MinusFiveFramesGivesMinus1AndReverses", KpMinus, 5, 1},
    {"MinusFourFramesGivesZero", KpMinus, 4, 0},
};

class StepChange : public InteractiveLoop, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepChange, ChangesTheMove) {
  addLight(*scene, 0, 0, 0);
  const int n = GetParam().frames;
  hold(L, 1, 2);
  hold(GetParam().key, 2, 2 + n);
  hold(Up, 2 + n, 3 + n);
  quitAt(3 + n);
  run();
  EXPECT_NEAR(scene->lights[0]->world.z, GetParam().lightZ, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, StepChange, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A selection in frame 2 and a digit in frame 3: the shading modes of the two
// objects and the palette uploads that follow.
struct ShadingCase {
  const char* name;
  std::vector<uint8_t> selection;
  uint8_t digit;
  int16_t nearBase, farBase;
  int16_t nearMode, farMode;
  std::optional<size_t> uploads;
  std::optional<std::array<uint8_t, 3>> entry255;
};
void PrintTo(const ShadingCase& c, std::ostream* os) { *os << c.name; }

const ShadingCase kShadingCases[] = {
    {"OneGivesGrey", {}, D1, 5, 5, 1, 1, 1, {{63, 63, 63}}},
    {"FiveGivesRed", {}, D5, 5, 5, 5, 5, 1, {{63, 0, 0}}},
    {"ThreeKeepsThePalette", {}, D3, 5, 5, 3, 3, 0, {}},
    {"SevenLoadsPhong", {}, D7, 5, 5, 7, 7, 1, {}},
    {"NineWithoutTexturesIgnored", {}, D9, 5, 5, 5, 5, 0, {}},
    {"ZeroWithoutTexturesIgnored", {}, D0, 5, 5, 5, 5, 0, {}},
    // The test reads the object at the place the next O press would take: the
    // farthest one while nothing was selected.
    {"NineTestsTheFarObject", {}, D9, 9, 5, 5, 5, 0, {}},
    {"NineOnTexturedSceneChangesAll", {}, D9, 5, 9, 9, 9, {}, {}},
    // After O took the far object, the request goes one place further on.
    {"AfterOOnlyTheNextObject", {O}, D3, 5, 5, 3, 5, 0, {}},
    {"AfterOThenSTheWholeScene", {O, S}, D3, 5, 5, 3, 3, 0, {}},
};

class Shading : public InteractiveLoop, public ::testing::WithParamInterface<ShadingCase> {};

TEST_P(Shading, ChangesModesAndPalette) {
  const ShadingCase& c = GetParam();
  addNearAndFar();
  nearObject->baseMode = c.nearBase;
  farObject->baseMode = c.farBase;
  // O, then S one frame later, so that both are seen.
  int frame = 2;
  for (uint8_t key : c.selection) {
    hold(key, frame, frame + 1);
    ++frame;
  }
  hold(c.digit, frame, frame + 1);
  quitAt(frame + 1);
  run();
  EXPECT_EQ(nearObject->shadingMode, c.nearMode);
  EXPECT_EQ(farObject->shadingMode, c.farMode);
  EXPECT_EQ(nearObject->faces[0].shadingMode, c.nearMode);
  if (c.uploads) {
    EXPECT_EQ(traced("dac").size(), *c.uploads);
  }
  if (c.entry255) {
    const uint8_t* entry = machine.dac() + 255 * 3;
    EXPECT_EQ((std::array<uint8_t, 3>{entry[0], entry[1], entry[2]}), *c.entry255);
  }
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, Shading, ::testing::ValuesIn(kShadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab puts the origin of the selected object at its midpoint, so a turn then
// leaves the midpoint where it is; without it the object swings about the
// world origin, where its origin point stands.
class Midpoint : public InteractiveLoop, public ::testing::WithParamInterface<bool> {};

TEST_P(Midpoint, TabMakesTheMidpointThePivot) {
  const bool tab = GetParam();
  addNearAndFar();
  hold(O, 2, 3);
  if (tab) hold(Tab, 3, 4);
  hold(Left, 4, 5);
  quitAt(5);
  run();
  const Vector3 middle = farObject->midpoint->world;
  const bool stayed =
      std::fabs(middle.x - (-220 + 20 / 3.0f)) < 1e-2f && std::fabs(middle.z - 300) < 1e-2f;
  EXPECT_EQ(stayed, tab);
  EXPECT_FALSE(unmoved(farObject->vertices[0].world, {-220, 0, 300}));
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, Midpoint, ::testing::Bool());

struct QuitCase {
  const char* name;
  uint8_t modifier;  // 0: none
  int framesBeforeQuit;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

const QuitCase kQuitCases[] = {
    {"EscAlone", 0, 0},
    {"IgnoredWhileAltHeld", Alt, 2},
    {"IgnoredWhileCtrlHeld", Ctrl, 2},
};

class Quit : public InteractiveLoop, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, EndsTheLoopOnceNoModifierIsHeld) {
  if (GetParam().modifier != 0) hold(GetParam().modifier, 1, 3);
  quitAt(1);
  run();
  EXPECT_EQ(framesRun(), GetParam().framesBeforeQuit);
}

INSTANTIATE_TEST_SUITE_P(InteractiveLoop, Quit, ::testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractiveLoop, HandlerInstalledAroundTheFrames) {
  addNearAndFar();
  quitAt(3);
  run();
  EXPECT_EQ(machine.output().substr(outputBefore),
            "Installing alternative keyboard handler\nRe-installed old keyboard handler\n");
  std::vector<std::string> events;
  for (const std::string& line : machine.trace()) {
    if (line == "vector 9 set" || line == "show") events.push_back(line);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"vector 9 set", "show", "show", "vector 9 set"}));
}

// A scene without mesh objects: the object requests do nothing, the light can
// still be selected, moved and marked.
TEST_F(InteractiveLoop, SceneWithoutObjects) {
  addLight(*scene, 0, 0, 0);
  hold(O, 1, 2);
  hold(LShift, 2, 3);
  hold(O, 2, 3);
  hold(Tab, 3, 4);
  hold(D1, 4, 5);
  hold(D9, 5, 6);
  hold(L, 6, 7);
  hold(Up, 7, 8);
  hold(S, 8, 9);
  hold(Left, 9, 10);
  hold(L, 10, 11);
  quitAt(11);
  run();
  EXPECT_EQ(framesRun(), 10);
  EXPECT_TRUE(traced("sound").empty());
  EXPECT_TRUE(traced("dac").empty());
  EXPECT_NEAR(scene->lights[0]->world.z, -4, 1e-4);
  EXPECT_EQ(markerPixels(), std::vector<int>{100 * 320 + 160});
}

}  // namespace
