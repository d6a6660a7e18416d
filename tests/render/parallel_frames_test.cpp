// Frames drawn by the worker threads against frames drawn on one thread, in
// every shading mode and screen mode, on a scene made to make threads
// disagree if anything is wrong: thousands of tiny faces, wide triangles
// reaching far off the screen and behind the eye, faces overlapping across
// band borders, many faces of one depth, lines crossing bands. Every frame
// shown must be the frame drawn, and every surface must be blank after it is
// cleared: clearing and showing leave out only what nothing drew.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/automatic.h"
#include "app/program_state.h"
#include "display/palette.h"
#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "display/video.h"
#include "formats/tga.h"
#include "render/draw_frame.h"
#include "render/frame_draw.h"
#include "render/frame_workers.h"
#include "render/pipeline.h"
#include "render/plot_dot.h"
#include "render/textured.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

constexpr int kFrames = 3;

// The passes of a frame: each one on its own, as the automatic run has them
// (the turn and the transform with the drawing), or as the viewer has them
// (the transform with the drawing).
enum class Passes { kEachOnItsOwn, kAutomatic, kViewer };

// What a run shows: every frame as the display holds it, and after every
// frame each object's faces in order (by their place when made) with their
// depth keys.
struct Frames {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<std::vector<uint32_t>> orders;
};

class ParallelFrames : public ::testing::Test {
 protected:
  void TearDown() override {
    simd::useInstructionSet(simd::bestInstructionSet());
    frame_workers::setThreadCount(1);
    resetProgramState();
    machine_.reset();
  }

  // The scene of one seed, made afresh.
  void makeScene(std::mt19937& random, int16_t shading) {
    currentScene = createScene();
    addLight(*currentScene, -300.0f, 400.0f, -900.0f);
    addLight(*currentScene, 500.0f, -200.0f, -300.0f);
    addCamera(*currentScene, 0.0f, 0.0f, -1024.0f, 0.0f, 0.0f, 0.0f);
    currentCamera = currentScene->cameras[0];
    const auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    // A grid of tiny faces over the whole screen, gently curved.
    MeshObject& grid = *addMeshObject(*currentScene);
    const int columns = 64, rows = 40;
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) {
        addVertex(grid, -620.0f + 1240.0f * c / columns, -380.0f + 760.0f * r / rows,
                  40.0f * std::sin(c * 0.3f) + uniform(-3.0f, 3.0f));
      }
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const auto at = [&](int dr, int dc) {
          return static_cast<int16_t>((r + dr) * (columns + 1) + c + dc);
        };
        addFaceByIndices(grid, at(0, 0), at(0, 1), at(1, 0));
        addFaceByIndices(grid, at(0, 1), at(1, 1), at(1, 0));
      }
    }
    // Wide faces: corners far off the screen, some behind the eye.
    MeshObject& wide = *addMeshObject(*currentScene);
    for (int v = 0; v < 60; ++v) {
      addVertex(wide, uniform(-30000.0f, 30000.0f), uniform(-20000.0f, 20000.0f),
                uniform(-1500.0f, 4000.0f));
    }
    for (int f = 0; f < 200; ++f) {
      addFaceByIndices(wide, static_cast<int16_t>(random() % 60),
                       static_cast<int16_t>(random() % 60), static_cast<int16_t>(random() % 60));
    }
    // Faces of one depth, overlapping each other across the whole height.
    MeshObject& level = *addMeshObject(*currentScene);
    for (int f = 0; f < 300; ++f) {
      const float x = uniform(-600.0f, 600.0f), y = uniform(-400.0f, 400.0f);
      const float w = uniform(5.0f, 300.0f), h = uniform(5.0f, 600.0f);
      const int16_t first = vertexCount(level);
      addVertex(level, x, y, -200.0f);
      addVertex(level, x + w, y, -200.0f);
      addVertex(level, x, y + h, -200.0f);
      addFaceByIndices(level, first, static_cast<int16_t>(first + 1),
                       static_cast<int16_t>(first + 2));
    }
    for (MeshObject* object : currentScene->objects) {
      prepareVertexNormals(*object);
      computeMidpoint(*object);
      setShadingMode(*object, shading);
      object->baseMode = 9;
      // Three faces in four textured; the others fall back to Gouraud.
      for (size_t f = 0; f < object->faces.size(); ++f) {
        if (f % 4 != 3) object->faces[f].texture = &texture_;
      }
    }
    // A normal point of no vertex: the wide faces' vertex normals are then
    // turned on their own, not with their vertices.
    addNormalPoint(wide, 0.0f, 1.0f, 0.0f);
  }

  void makeTexture() {
    texture_ = TextureImage{};
    texture_.header.width = 16;
    texture_.header.height = 12;
    texture_.pixels.resize(16 * 12);
    for (size_t i = 0; i < texture_.pixels.size(); ++i) {
      texture_.pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    for (int e = 0; e < 256; ++e) {
      for (int k = 0; k < 3; ++k) texture_.palette[e][k] = static_cast<uint8_t>((e * (k + 5)) % 64);
    }
    for (int i = 0; i < 33 * 256; ++i) LiteTable[i] = static_cast<uint8_t>(i * 13 + 1);
  }

  // The drawing surface of the frame in hand and the page on display.
  std::vector<uint8_t> drawn() const {
    if (Display.VideoMode == kModeVga) return {Display.FrameBuffer, Display.FrameBuffer + 64000};
    const uint8_t* page = machine_->vbeMemory() + SvgaKit.drawOffset;
    return {page, page + pageBytes()};
  }
  std::vector<uint8_t> shown() const {
    if (Display.VideoMode == kModeVga)
      return {machine_->vgaMemory(), machine_->vgaMemory() + 64000};
    const uint8_t* page = machine_->vbeMemory() + machine_->displayStartOffset();
    return {page, page + pageBytes()};
  }
  static size_t pageBytes() {
    return size_t{Display.SvgaDraw.bytesPerLine} * static_cast<size_t>(Display.SvgaDraw.height);
  }

  Frames run(int16_t mode, int16_t shading, unsigned threads, uint16_t vbe = 0x0200,
             Passes passes = Passes::kEachOnItsOwn,
             size_t inMemoryFrom = frame_draw::kDefaultFacesInMemoryOrderFrom) {
    resetProgramState();
    machine_.reset();
    machine_ = std::make_unique<pc::TestMachine>();
    machine_->setVbeVersion(vbe);
    buildTrigTables();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    frame_workers::setThreadCount(threads);
    // Every frame on the threads, the dots' too (their faces count for a
    // sixth of one).
    frame_draw::setParallelFrom(1);
    // The faces job's walk: in last frame's order (the scene is smaller than
    // the default) or, from 1, in memory order.
    frame_draw::setFacesInMemoryOrderFrom(inMemoryFrom);
    makeTexture();
    std::mt19937 random(20261222);
    makeScene(random, shading);
    // Every face by the object it belongs to and its place there.
    std::unordered_map<const MeshObject*, uint32_t> firstFace;
    for (const MeshObject* object : currentScene->objects) {
      firstFace.emplace(object, static_cast<uint32_t>(firstFace.size() << 16));
    }
    Display.VideoMode = mode;
    prepareDisplay(mode);
    chooseTexturedTriangleRoutine(mode);
    setVideoMode(mode);

    Frames result;
    ScenePoint* marker = currentScene->lights[0];
    for (int frame = 0; frame < kFrames; ++frame) {
      toCamera(*marker, screenCentre());
      if (passes == Passes::kAutomatic) {
        drawAutomaticFrame(*currentScene, 7, 11, 3);
      } else {
        for (MeshObject* object : currentScene->objects) turnObjectXYZ(*object, 7, 11, 3);
        if (passes == Passes::kViewer) {
          render::drawFrame(*currentScene, render::FramePasses::kTransformSortAndDraw);
        } else {
          transformObjects(*currentScene);
          sortObjects(*currentScene);
          render::drawFrame(*currentScene, render::FramePasses::kDraw);
        }
      }
      plotDot(*marker, 255);
      const std::vector<uint8_t> picture = drawn();
      showFrame(Display.FrameBuffer);
      EXPECT_TRUE(shown() == picture) << "frame " << frame << " is not shown as drawn";
      clearFrame(Display.FrameBuffer);
      const std::vector<uint8_t> blank = drawn();
      EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](uint8_t b) { return b == 0; }))
          << "frame " << frame << " is not cleared";
      result.frames.push_back(picture);
      std::vector<uint32_t> order;
      for (const MeshObject* object : currentScene->objects) {
        for (size_t i = 0; i < object->faces.size(); ++i) {
          const uint32_t face = sortedFace(*object, i);
          order.push_back(firstFace.at(object) + face);
          order.push_back(std::bit_cast<uint32_t>(faceDepth(*object, object->faces[face])));
        }
      }
      result.orders.push_back(order);
    }
    return result;
  }

  TextureImage texture_{};
  std::unique_ptr<pc::TestMachine> machine_;
};

// The drawing threads give the frames and face orders of one thread, with
// any number of threads, more than the machine's cores included.
TEST_F(ParallelFrames, EveryShadingAndScreenModeDrawsAsOnOneThread) {
  for (int16_t mode : {kModeVga, kModeSvga320, kModeSvga640, kModeSvga640True}) {
    for (int16_t shading : {1, 2, 3, 5, 6, 7, 8, 9, 10}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", shading " << shading);
      const Frames one = run(mode, shading, 1);
      // Something is drawn in every mode but 8, which draws nothing.
      if (shading != 8) {
        const std::vector<uint8_t>& first = one.frames.front();
        ASSERT_FALSE(std::all_of(first.begin(), first.end(), [](uint8_t b) { return b == 0; }));
      }
      for (const size_t inMemoryFrom : {frame_draw::kDefaultFacesInMemoryOrderFrom, size_t{1}}) {
        SCOPED_TRACE(testing::Message() << "faces in memory order from " << inMemoryFrom);
        for (unsigned threads : {3u, 16u}) {
          SCOPED_TRACE(testing::Message() << threads << " threads");
          const Frames many =
              run(mode, shading, threads, 0x0200, Passes::kEachOnItsOwn, inMemoryFrom);
          for (int frame = 0; frame < kFrames; ++frame) {
            EXPECT_TRUE(many.frames[frame] == one.frames[frame]) << "frame " << frame;
            EXPECT_TRUE(many.orders[frame] == one.orders[frame]) << "face order, frame " << frame;
          }
        }
        // The automatic run's frame, and the viewer's, on one thread and on
        // several (the automatic frame draws the objects in file order).
        for (Passes passes : {Passes::kAutomatic, Passes::kViewer}) {
          const Frames single = run(mode, shading, 1, 0x0200, passes);
          if (passes == Passes::kViewer) {
            EXPECT_TRUE(single.frames == one.frames);
          }
          const Frames many = run(mode, shading, 5, 0x0200, passes, inMemoryFrom);
          for (int frame = 0; frame < kFrames; ++frame) {
            EXPECT_TRUE(many.frames[frame] == single.frames[frame])
                << (passes == Passes::kAutomatic ? "automatic" : "viewer") << " frame " << frame;
            EXPECT_TRUE(many.orders[frame] == single.orders[frame])
                << (passes == Passes::kAutomatic ? "automatic" : "viewer") << " order, frame "
                << frame;
          }
        }
      }
    }
  }
}

// The kernels of each instruction set this CPU runs give the frames and face
// orders of the plain ones, on one thread and on several, in the automatic
// run (which turns the points) and in the viewer's frame.
TEST_F(ParallelFrames, EveryInstructionSetDrawsAsThePlainCode) {
  std::vector<simd::InstructionSet> sets;
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2, simd::InstructionSet::kAvx512,
        simd::InstructionSet::kWasm128}) {
    if (simd::supported(set)) sets.push_back(set);
  }
  ASSERT_FALSE(sets.empty());
  for (int16_t mode : {kModeVga, kModeSvga320, kModeSvga640, kModeSvga640True}) {
    for (int16_t shading : {1, 2, 3, 5, 6, 7, 9, 10}) {
      for (Passes passes : {Passes::kAutomatic, Passes::kViewer}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", shading " << shading << ", "
                                        << (passes == Passes::kAutomatic ? "automatic" : "viewer"));
        ASSERT_TRUE(simd::useInstructionSet(simd::InstructionSet::kScalar));
        const Frames plain = run(mode, shading, 1, 0x0200, passes);
        for (const simd::InstructionSet set : sets) {
          ASSERT_TRUE(simd::useInstructionSet(set));
          for (unsigned threads : {1u, 4u}) {
            // On threads, the faces job in last frame's order and in memory
            // order.
            for (const size_t inMemoryFrom :
                 {frame_draw::kDefaultFacesInMemoryOrderFrom, size_t{1}}) {
              if (threads == 1 && inMemoryFrom == 1) continue;
              SCOPED_TRACE(testing::Message() << simd::nameOf(set) << ", " << threads
                                              << " threads, in memory order from " << inMemoryFrom);
              const Frames frames = run(mode, shading, threads, 0x0200, passes, inMemoryFrom);
              EXPECT_TRUE(frames.frames == plain.frames);
              EXPECT_TRUE(frames.orders == plain.orders);
            }
          }
        }
      }
    }
  }
}

// An adapter without a linear frame buffer is drawn bank by bank through the
// kit, on the main thread, whatever the number of threads.
TEST_F(ParallelFrames, ABankedPageIsDrawnAsOnOneThread) {
  for (int16_t shading : {2, 5, 9}) {
    SCOPED_TRACE(shading);
    const Frames one = run(kModeSvga640, shading, 1, 0x0102);
    const Frames many = run(kModeSvga640, shading, 6, 0x0102);
    EXPECT_TRUE(many.frames == one.frames);
    EXPECT_TRUE(many.orders == one.orders);
  }
}

// The threads take a frame only when it is worth them: from the default least
// work of faces drawn, the faces of an object drawn as dots counting for a
// sixth of one.
TEST_F(ParallelFrames, OnlyAFrameWorthTheThreadsIsDrawnOnThem) {
  struct Case {
    int faces;
    int16_t shading;
    unsigned threads;
    bool parallel;
  };
  constexpr int kLeast = static_cast<int>(frame_draw::kDefaultParallelFrom);
  const Case cases[] = {
      {kLeast - 1, 5, 4, false}, {kLeast, 5, 4, true},          {kLeast, 3, 4, true},
      {20000, 5, 1, false},      {6 * kLeast - 1, 1, 4, false}, {6 * kLeast, 1, 4, true},
  };
  machine_ = std::make_unique<pc::TestMachine>();
  Display.VideoMode = kModeVga;
  prepareDisplay(kModeVga);
  chooseTexturedTriangleRoutine(kModeVga);
  setVideoMode(kModeVga);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.faces << " faces, shading " << c.shading << ", " << c.threads << " threads");
    frame_workers::setThreadCount(c.threads);
    Scene& scene = *createScene();
    MeshObject& object = *addMeshObject(scene);
    addVertex(object, 0.0f, 0.0f, 0.0f);
    addVertex(object, 10.0f, 0.0f, 0.0f);
    addVertex(object, 0.0f, 10.0f, 0.0f);
    for (int f = 0; f < c.faces; ++f) addFaceByIndices(object, 0, 1, 2);
    setShadingMode(object, c.shading);
    EXPECT_EQ(frame_draw::drawsInParallel(scene), c.parallel);
  }
}

// A run that lowered the least work of a threaded frame (as the fuzzer's
// do) leaves it lowered for nothing that starts again after it.
TEST_F(ParallelFrames, StartingAgainBringsBackTheLeastWorkOfAThreadedFrame) {
  const auto smallFrameOnThreads = [this] {
    machine_ = std::make_unique<pc::TestMachine>();
    Display.VideoMode = kModeVga;
    prepareDisplay(kModeVga);
    chooseTexturedTriangleRoutine(kModeVga);
    setVideoMode(kModeVga);
    Scene& scene = *createScene();
    MeshObject& object = *addMeshObject(scene);
    addVertex(object, 0.0f, 0.0f, 0.0f);
    addVertex(object, 10.0f, 0.0f, 0.0f);
    addVertex(object, 0.0f, 10.0f, 0.0f);
    for (int f = 0; f < 100; ++f) addFaceByIndices(object, 0, 1, 2);
    return frame_draw::drawsInParallel(scene);
  };
  frame_workers::setThreadCount(4);
  frame_draw::setParallelFrom(1);
  EXPECT_TRUE(smallFrameOnThreads());
  resetProgramState();
  machine_.reset();
  EXPECT_FALSE(smallFrameOnThreads());
}

}  // namespace
