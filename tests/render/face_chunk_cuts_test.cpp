// The faces job's chunks are cut by last frame's chunk times: the cuts cover
// the frame's faces in order whatever the times (none, zero, huge, another
// frame's objects, more chunks than faces), share out the measured work, and
// any cut draws the frame of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/automatic.h"
#include "app/program_state.h"
#include "display/video.h"
#include "render/draw_frame.h"
#include "render/frame_draw_state.h"
#include "render/frame_jobs.h"
#include "render/frame_workers.h"
#include "render/pipeline.h"
#include "render/textured.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

using frame_draw::faceChunkCosts;
using frame_draw::framePlan;

// A scene of objects with the given numbers of faces (a strip of triangles
// each), the first of them nearest.
void makeScene(const std::vector<int>& faceCounts) {
  currentScene = createScene();
  addLight(*currentScene, -300.0f, 400.0f, -900.0f);
  addCamera(*currentScene, 0.0f, 0.0f, -1024.0f, 0.0f, 0.0f, 0.0f);
  currentCamera = currentScene->cameras[0];
  float depth = 0.0f;
  for (const int faces : faceCounts) {
    MeshObject& object = *addMeshObject(*currentScene);
    const int columns = faces / 2 + 1;
    for (int c = 0; c <= columns; ++c) {
      const float x = -600.0f + 1200.0f * static_cast<float>(c) / static_cast<float>(columns);
      addVertex(object, x, -300.0f + depth, depth + 20.0f * static_cast<float>(c % 5));
      addVertex(object, x, 300.0f - depth, depth - 15.0f * static_cast<float>(c % 3));
    }
    for (int f = 0; f < faces; ++f) {
      const auto at = static_cast<int16_t>(f);
      addFaceByIndices(object, at, static_cast<int16_t>(at + 1), static_cast<int16_t>(at + 2));
    }
    prepareVertexNormals(object);
    computeMidpoint(object);
    depth += 100.0f;
  }
}

// Last frame's record: measured on the scene's objects (or not), at the cuts
// and with the times given.
void recordCosts(bool sameObjects, const std::vector<size_t>& cuts,
                 const std::vector<uint64_t>& times) {
  faceChunkCosts = frame_draw::FaceChunkCosts{};
  for (const MeshObject* object : currentScene->objects) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(object) + (sameObjects ? 0 : 64);
    faceChunkCosts.objects.push_back({address, object->faces.size()});
  }
  faceChunkCosts.cuts = cuts;
  for (const uint64_t time : times) faceChunkCosts.times.push_back({time});
}

class FaceChunkCuts : public ::testing::Test {
 protected:
  void TearDown() override {
    frame_workers::setThreadCount(1);
    resetProgramState();
    machine_.reset();
  }

  // The frame's cuts for `chunks` chunks, after last frame's record.
  static std::vector<size_t> cutsFor(size_t chunks) {
    frame_draw::planFrame(*currentScene, frame_draw::PointSteps::kNone);
    frame_draw::planChunks(chunks);
    return framePlan.faceCuts;
  }

  std::unique_ptr<pc::TestMachine> machine_;
};

TEST_F(FaceChunkCuts, CoverTheFacesInOrderAndShareTheMeasuredWork) {
  struct Case {
    const char* name;
    std::vector<int> faces;
    bool sameObjects;
    std::vector<size_t> lastCuts;
    std::vector<uint64_t> times;
    size_t chunks;
    std::vector<size_t> expected;  // empty: only the cover is checked
  };
  const std::vector<Case> cases = {
      {"no record", {1000}, true, {}, {}, 4, {0, 250, 500, 750, 1000}},
      {"another frame's objects", {1000}, false, {0, 500, 1000}, {100, 300}, 2, {0, 500, 1000}},
      {"a record of other faces", {1000}, true, {0, 500, 900}, {100, 300}, 2, {0, 500, 1000}},
      {"the second half three times the first",
       {1000},
       true,
       {0, 500, 1000},
       {100, 300},
       2,
       {0, 666, 1000}},
      {"equal times", {1000}, true, {0, 100, 1000}, {500, 500}, 2, {0, 100, 1000}},
      {"all times zero: equal numbers of faces",
       {1000},
       true,
       {0, 100, 1000},
       {0, 0},
       2,
       {0, 500, 1000}},
      {"one chunk held up", {1000}, true, {0, 250, 500, 750, 1000}, {10, 10, 10000000, 10}, 4, {}},
      {"times near the limit of the counter",
       {1000},
       true,
       {0, 500, 1000},
       {UINT64_MAX / 2, UINT64_MAX / 2},
       2,
       {}},
      {"one chunk", {1000}, true, {0, 500, 1000}, {1, 900}, 1, {0, 1000}},
      {"more chunks than faces", {3}, true, {0, 1, 3}, {5, 0}, 8, {}},
      {"objects without faces between",
       {0, 400, 0, 600, 0},
       true,
       {0, 300, 1000},
       {300, 100},
       4,
       {}},
      {"empty chunks measured", {1000}, true, {0, 0, 0, 1000, 1000}, {0, 0, 700, 0}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetProgramState();
    makeScene(c.faces);
    size_t total = 0;
    for (const int faces : c.faces) total += static_cast<size_t>(faces);
    recordCosts(c.sameObjects, c.lastCuts, c.times);
    const std::vector<size_t> cuts = cutsFor(c.chunks);
    ASSERT_EQ(cuts.size(), c.chunks + 1);
    EXPECT_EQ(cuts.front(), 0u);
    EXPECT_EQ(cuts.back(), total);
    EXPECT_TRUE(std::is_sorted(cuts.begin(), cuts.end()));
    if (!c.expected.empty()) {
      EXPECT_EQ(cuts, c.expected);
    }
    // The parts of the chunks cover every face once, in order, each within
    // its object.
    size_t next = 0;
    for (size_t chunk = 0; chunk < c.chunks; ++chunk) {
      for (size_t p = framePlan.chunkFaceParts[chunk]; p < framePlan.chunkFaceParts[chunk + 1];
           ++p) {
        const frame_draw::Part& part = framePlan.faceParts[p];
        const frame_draw::ObjectJob& job = framePlan.jobs[part.job];
        EXPECT_EQ(part.begin, next);
        EXPECT_GE(part.begin, job.firstFace);
        EXPECT_LE(part.end, job.firstFace + job.faceCount);
        EXPECT_LT(part.begin, part.end);
        next = part.end;
      }
    }
    EXPECT_EQ(next, total);
  }
}

// Frames drawn on the threads with last frame's times made up (some chunks
// taking far longer than others, some none) are the frames of one thread.
TEST_F(FaceChunkCuts, AnyCutDrawsTheFrameOfOneThread) {
  const auto frames = [&](unsigned threads, int16_t shading, bool madeUpTimes) {
    resetProgramState();
    machine_.reset();
    machine_ = std::make_unique<pc::TestMachine>();
    buildTrigTables();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    frame_workers::setThreadCount(threads);
    // On the threads, however few the faces.
    frame_draw::setParallelFrom(1);
    makeScene({700, 0, 1500, 300});
    for (MeshObject* object : currentScene->objects) setShadingMode(*object, shading);
    Display.VideoMode = kModeVga;
    prepareDisplay(kModeVga);
    chooseTexturedTriangleRoutine(kModeVga);
    setVideoMode(kModeVga);
    std::mt19937 random(7);
    std::vector<std::vector<uint8_t>> pictures;
    for (int frame = 0; frame < 4; ++frame) {
      if (madeUpTimes) {
        for (frame_draw::FaceChunkCosts::Time& time : faceChunkCosts.times) {
          const uint32_t pick = random() % 4;
          time.nanoseconds = pick == 0 ? 0 : pick == 1 ? 50000000 : random() % 10000;
        }
      }
      for (MeshObject* object : currentScene->objects) turnObjectXYZ(*object, 7, 11, 3);
      render::drawFrame(*currentScene, render::FramePasses::kTransformSortAndDraw);
      pictures.emplace_back(Display.FrameBuffer, Display.FrameBuffer + 64000);
      clearFrame(Display.FrameBuffer);
    }
    return pictures;
  };
  for (const int16_t shading : {3, 5}) {
    SCOPED_TRACE(shading);
    const auto one = frames(1, shading, false);
    ASSERT_TRUE(
        std::any_of(one.back().begin(), one.back().end(), [](uint8_t b) { return b != 0; }));
    EXPECT_TRUE(frames(4, shading, true) == one);
    EXPECT_TRUE(frames(16, shading, true) == one);
  }
}

}  // namespace
