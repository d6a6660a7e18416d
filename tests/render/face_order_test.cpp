// The far-to-near sort of the frame pipeline: entries by key, equal keys in
// the order they came, whatever the spread of the keys; and the order a large
// object's faces keep from frame to frame when others change them in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/pipeline.h"
#include "render/pipeline_sort.h"
#include "render_fixture.h"
#include "scene/mesh_object.h"

namespace {

TEST(SortByKey, KeepsEqualKeysInTheirOrder) {
  struct Spread {
    const char* name;
    uint32_t low, range;  // keys from low to low + range - 1
  };
  const Spread spreads[] = {
      {"all equal", 7, 1},
      {"two keys", 1000, 2},
      {"one digit", 5u << 20, 1u << 11},
      {"two digits", 3u << 28, 1u << 22},
      {"three digits", 0, 0},  // any 32-bit key
      {"at the top", 0xFFFFFF00u, 256},
  };
  std::mt19937 random(5);
  for (const Spread& spread : spreads) {
    for (size_t count : {0, 1, 47, 48, 700, 20000}) {
      SCOPED_TRACE(testing::Message() << spread.name << ", " << count << " entries");
      std::vector<uint64_t> entries(count);
      for (size_t i = 0; i < count; ++i) {
        const uint32_t key = spread.range == 0
                                 ? static_cast<uint32_t>(random())
                                 : spread.low + static_cast<uint32_t>(random()) % spread.range;
        entries[i] = depth_order::entryOf(key, static_cast<uint32_t>(random()));
      }
      std::vector<uint64_t> expected = entries;
      std::stable_sort(expected.begin(), expected.end(), [](uint64_t p, uint64_t q) {
        return depth_order::keyOfEntry(p) < depth_order::keyOfEntry(q);
      });
      depth_order::sortByKey(entries.data(), count);
      EXPECT_EQ(entries, expected);
    }
  }
}

class FaceOrderTest : public RenderTest {
 protected:
  // A face whose depth is the given one.
  Face* faceAt(float depth) {
    Face* f = faceOf(at(0, 0), at(0, 0), at(0, 0), 1);
    f->vertexA->view.z = f->vertexB->view.z = f->vertexC->view.z = depth;
    return f;
  }
  // The stable far-to-near order of the faces as they stand.
  static std::vector<Face*> sorted(std::vector<Face*> faces) {
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face* p, const Face* q) { return faceDepth(*p) > faceDepth(*q); });
    return faces;
  }
};

// An object large enough for its faces to be read in memory order: changes to
// its faces array between frames are taken up, and depths tie often.
TEST_F(FaceOrderTest, LargeObjectsFollowChangesToTheirFaces) {
  useMode(kModeVga);
  MeshObject object{};
  object.shadingMode = 1;
  std::mt19937 random(9);
  for (int i = 0; i < 3000; ++i) object.faces.push_back(faceAt(static_cast<float>(random() % 50)));
  const struct {
    const char* name;
    void (*change)(std::vector<Face*>&, std::mt19937&);
  } changes[] = {
      {"none", [](std::vector<Face*>&, std::mt19937&) {}},
      {"two swapped", [](std::vector<Face*>& f, std::mt19937&) { std::swap(f[3], f[2000]); }},
      {"reversed", [](std::vector<Face*>& f, std::mt19937&) { std::reverse(f.begin(), f.end()); }},
      {"one listed twice", [](std::vector<Face*>& f, std::mt19937&) { f[10] = f[11]; }},
      {"shuffled",
       [](std::vector<Face*>& f, std::mt19937& r) { std::shuffle(f.begin(), f.end(), r); }},
      {"one removed", [](std::vector<Face*>& f, std::mt19937&) { f.erase(f.begin() + 5); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.change(object.faces, random);
    // Depths move a little between frames, as the faces turn.
    for (Face* f : object.faces) f->vertexA->view.z += static_cast<float>(random() % 3);
    const std::vector<Face*> expected = sorted(object.faces);
    drawObject(object);
    ASSERT_EQ(object.faces, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(object.faceKeys[i], faceDepth(*expected[i])) << i;
    }
  }
}

}  // namespace
