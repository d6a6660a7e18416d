// The far-to-near sort of the frame pipeline: entries by key, equal keys in
// the order they came, whatever the spread of the keys; and the order a large
// object's faces keep from frame to frame when it is changed in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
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

// The keys of many depths at once are those of one depth at a time: the
// zeros, the infinities, NaNs of either sign and any payload, the smallest
// and largest numbers, and random bit patterns.
TEST(FarFirstKeys, MatchTheKeyOfEachDepth) {
  std::vector<uint32_t> patterns = {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u,
                                    0xFFC00000u, 0x7F800001u, 0xFF800001u, 0x7FFFFFFFu, 0xFFFFFFFFu,
                                    0x00000001u, 0x80000001u, 0x007FFFFFu, 0x807FFFFFu, 0x00800000u,
                                    0x80800000u, 0x7F7FFFFFu, 0xFF7FFFFFu, 0x3F800000u, 0xBF800000u,
                                    0x7FFFFFFEu, 0x80000002u};
  std::mt19937 random(7);
  while (patterns.size() < 1000) patterns.push_back(static_cast<uint32_t>(random()));
  // Every count up to a few vectors, so that each tail of lanes is taken.
  for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{17}, size_t{33}, patterns.size()}) {
    std::vector<float> depths(count);
    for (size_t i = 0; i < count; ++i) depths[i] = bits::bitCast<float>(patterns[i]);
    std::vector<uint32_t> keys(count, 0x12345678u);
    depth_order::farFirstKeys(depths.data(), count, keys.data());
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(testing::Message() << "depth bits 0x" << std::hex << patterns[i]);
      EXPECT_EQ(keys[i], depth_order::farFirstKey(depths[i]));
    }
  }
}

// The passes with digits of any width: one to eight passes of counting and
// distribution, each keeping equal digits in their order.
TEST(RadixPasses, SortWithAnyNumberOfPasses) {
  std::mt19937 random(6);
  for (int mostDigitBits : {4, 5, 8, 11, 12}) {
    for (int bits : {1, 3, 4, 9, 12, 13, 22, 24, 25, 31, 32}) {
      SCOPED_TRACE(testing::Message()
                   << mostDigitBits << "-bit digits, keys over " << bits << " bits");
      const size_t count = 3000;
      const uint32_t low = bits == 32 ? 0 : 12345;
      const uint32_t range = bits == 32 ? 0 : uint32_t{1} << bits;
      std::vector<uint64_t> entries(count), scratch(count);
      for (size_t i = 0; i < count; ++i) {
        uint32_t key = static_cast<uint32_t>(random());
        if (range != 0) key = low + key % range;
        // Runs of equal keys, as last frame's order leaves them.
        if (i > 0 && random() % 3 == 0) key = depth_order::keyOfEntry(entries[i - 1]);
        entries[i] = depth_order::entryOf(key, static_cast<uint32_t>(i));
      }
      std::vector<uint64_t> expected = entries;
      std::stable_sort(expected.begin(), expected.end(), [](uint64_t p, uint64_t q) {
        return depth_order::keyOfEntry(p) < depth_order::keyOfEntry(q);
      });
      const int passes = (bits + mostDigitBits - 1) / mostDigitBits;
      std::vector<uint32_t> counts(static_cast<size_t>(passes) << mostDigitBits);
      depth_order::radixPasses(entries.data(), count, scratch.data(), low, bits, mostDigitBits,
                               counts.data());
      EXPECT_EQ(entries, expected);
    }
  }
}

class FaceOrderTest : public RenderTest {
 protected:
  // A face whose depth is the given one.
  Face* faceAt(float depth) {
    Face* f = faceOf(at(0, 0), at(0, 0), at(0, 0), 1);
    for (uint16_t v : {f->vertexA, f->vertexB, f->vertexC}) vertex(v).view.z = depth;
    return f;
  }
  // The stable far-to-near order of the faces from the order given.
  static std::vector<uint32_t> sorted(std::vector<uint32_t> order) {
    std::stable_sort(order.begin(), order.end(), [](uint32_t p, uint32_t q) {
      return faceDepth(mesh(), mesh().faces[p]) > faceDepth(mesh(), mesh().faces[q]);
    });
    return order;
  }
};

// A large object's order of faces is where each frame's sort starts: changes
// made to it between frames are taken up, faces added since start from the
// order they were made in, and depths tie often.
TEST_F(FaceOrderTest, LargeObjectsFollowChangesToTheirOrder) {
  useMode(kModeVga);
  MeshObject& object = *newMeshObject(0.0f, 0.0f, 0.0f);
  makeIn(object);
  object.shadingMode = 1;
  std::mt19937 random(9);
  for (int i = 0; i < 3000; ++i) faceAt(static_cast<float>(random() % 50));
  const struct {
    const char* name;
    void (*change)(std::vector<uint32_t>&, std::mt19937&);
  } changes[] = {
      {"none", [](std::vector<uint32_t>&, std::mt19937&) {}},
      {"two swapped", [](std::vector<uint32_t>& f, std::mt19937&) { std::swap(f[3], f[2000]); }},
      {"reversed",
       [](std::vector<uint32_t>& f, std::mt19937&) { std::reverse(f.begin(), f.end()); }},
      {"shuffled",
       [](std::vector<uint32_t>& f, std::mt19937& r) { std::shuffle(f.begin(), f.end(), r); }},
      {"a face added", [](std::vector<uint32_t>&, std::mt19937&) {}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.change(object.faceOrder, random);
    if (std::string(change.name) == "a face added") faceAt(7.0f);
    // Depths move a little between frames, as the faces turn.
    std::vector<uint32_t> order;
    for (size_t i = 0; i < object.faces.size(); ++i) {
      order.push_back(sortedFace(object, i));
      vertex(object.faces[order.back()].vertexA).view.z += static_cast<float>(random() % 3);
    }
    const std::vector<uint32_t> expected = sorted(order);
    drawObject(object);
    ASSERT_EQ(object.faceOrder, expected);
  }
}

}  // namespace
