// The keyboard piece the window and the page share: the bytes a press and a
// release send, and the rule for a tap released before the program looked.
#include "host/held_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/interactive.h"
#include "app/program_state.h"
#include "display/video.h"
#include "pc/pc.h"
#include "pc/scan_codes.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

const pc::PcKey& key(const char* name) { return *pc::findPcKey(name); }

// What the keys do between delivery points, and the key bytes each of the
// points that follow delivers.
struct DeliveryCase {
  const char* name;
  std::function<void(host::HeldKeys&)> act;
  std::vector<std::vector<std::string>> points;
};
void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

const DeliveryCase kDeliveryCases[] = {
    {"ATapIsHeldUntilTheNextPoint",
     [](host::HeldKeys& keys) {
       keys.press(key("5"));
       keys.release(key("5"));
     },
     {{"key 0x06"}, {"key 0x86"}, {}}},
    {"AGreyTapKeepsItsPrefixWithEachCode",
     [](host::HeldKeys& keys) {
       keys.press(key("GreyUp"));
       keys.release(key("GreyUp"));
     },
     {{"key 0xE0", "key 0x48"}, {"key 0xE0", "key 0xC8"}, {}}},
    {"TwoTapsEachSeenHeld",
     [](host::HeldKeys& keys) {
       for (const char* name : {"A", "B"}) {
         keys.press(key(name));
         keys.release(key(name));
       }
     },
     {{"key 0x1E"}, {"key 0x9E", "key 0x30"}, {"key 0xB0"}, {}}},
    {"AReleaseOfAKeyNotHeldSendsNothing",
     [](host::HeldKeys& keys) { EXPECT_FALSE(keys.release(key("A"))); },
     {{}}},
    {"TheFocusGoingReleasesEveryKeyHeld",
     [](host::HeldKeys& keys) {
       keys.press(key("LShift"));
       keys.press(key("GreyLeft"));
       EXPECT_TRUE(keys.releaseAll());
       EXPECT_TRUE(keys.empty());
       EXPECT_FALSE(keys.releaseAll());
     },
     {{"key 0x2A", "key 0xE0", "key 0x4B"}, {"key 0xAA", "key 0xE0", "key 0xCB"}, {}}},
    {"ModifiersOnlyKeepsTheOtherKeys",
     [](host::HeldKeys& keys) {
       keys.press(key("A"));
       keys.press(key("RCtrl"));
       EXPECT_TRUE(keys.releaseAll(true));
       EXPECT_TRUE(keys.isHeld(pc::scanCode("A"), false));
       EXPECT_FALSE(keys.isHeld(pc::scanCode("RCtrl"), true));
     },
     {{"key 0x1E", "key 0xE0", "key 0x1D"}, {"key 0xE0", "key 0x9D"}, {}}},
};

class HeldKeysDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(HeldKeysDelivery, SendsTheBytesAtTheirPoints) {
  pc::TestMachine machine;
  host::HeldKeys keys;
  GetParam().act(keys);
  size_t seen = 0;
  for (size_t point = 0; point < GetParam().points.size(); ++point) {
    machine.deliverKeys();
    const std::vector<std::string> trace = machine.trace();
    std::vector<std::string> delivered(trace.begin() + static_cast<std::ptrdiff_t>(seen),
                                       trace.end());
    seen = trace.size();
    EXPECT_EQ(delivered, GetParam().points[point]) << "at point " << point + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(HeldKeys, HeldKeysDelivery, ::testing::ValuesIn(kDeliveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key pressed at one point and released at a later one goes up at once.
TEST(HeldKeys, AKeyHeldAcrossPointsGoesUpAtTheNextOne) {
  pc::TestMachine machine;
  host::HeldKeys keys;
  keys.press(key("Esc"));
  machine.deliverKeys();
  EXPECT_TRUE(keys.release(key("Esc")));
  machine.deliverKeys();
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"key 0x01", "key 0x81"}));
}

// A Shift tapped alone while the program waits for a key, then a letter: the
// Shift's release, held back for a later point, goes up before the letter,
// which is read unshifted (the wait does not stall behind the release).
TEST(HeldKeys, ATapAloneInAKeyWaitDoesNotHoldBackTheNextKey) {
  pc::TestMachine machine;
  host::HeldKeys keys;
  int waits = 0;
  machine.onKeyWait([&] {
    ++waits;
    if (waits == 1) {
      keys.press(key("LShift"));
      keys.release(key("LShift"));
    } else if (waits == 2) {
      keys.press(key("A"));
      keys.release(key("A"));
    }
    return waits <= 2;
  });
  int typed = 0;
  try {
    typed = pc::getch();
  } catch (const pc::ProgramExit&) {
    ADD_FAILURE() << "the wait ended for want of keys: " << machine.errors();
  }
  EXPECT_EQ(typed, 'a');
  machine.onKeyWait(nullptr);
}

// The viewer's loop with taps as a window gives them: press and release
// queued together between two frames, as SDL reports a tap of about a
// millisecond. Each tap of 2 or 5 switches the shading.
TEST(HeldKeys, TapsBetweenFramesSwitchTheViewersShading) {
  resetProgramState();
  buildTrigTables();
  pc::TestMachine machine;
  scratchPoint = newScenePoint(0, 0, 1);
  Scene* scene = createScene();
  currentScene = scene;
  MeshObject* object = addMeshObject(*scene);
  addVertex(*object, 0, 0, 0);
  addVertex(*object, 20, 0, 0);
  addVertex(*object, 0, 20, 0);
  addFaceByIndices(*object, 0, 1, 2);
  setShadingMode(*object, 5);
  prepareVertexNormals(*object);
  computeMidpoint(*object);
  supplyDefaults(*scene);

  constexpr int kTaps = 10;
  host::HeldKeys keys;
  std::vector<int> tapped, seen;
  int framesAfter = 0;
  const auto tap = [&keys](const char* name) {
    keys.press(key(name));
    keys.release(key(name));
  };
  machine.onFrameShown([&](int) {
    if (!tapped.empty()) seen.push_back(object->shadingMode);
    if (static_cast<int>(tapped.size()) == kTaps) {
      // A lost tap must not keep the loop going: Esc held ends it.
      if (++framesAfter > 3) {
        keys.press(key("Esc"));
      } else {
        tap("Esc");
      }
      return;
    }
    const bool two = tapped.size() % 2 == 0;
    tapped.push_back(two ? 2 : 5);
    tap(two ? "2" : "5");
  });
  Display.VideoMode = kModeVga;
  prepareDisplay(kModeVga);
  setVideoMode(kModeVga);
  runInteractive();
  machine.onFrameShown(nullptr);
  resetProgramState();

  seen.resize(kTaps);
  EXPECT_EQ(seen, tapped);
  EXPECT_EQ(framesAfter, 1) << "the tap of Esc was not seen";
}

}  // namespace
