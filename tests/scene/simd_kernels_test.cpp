// Every vector kernel against the plain one it stands for, on each
// instruction set this CPU runs: the same bits in every result, over points
// and faces of every kind (wide, tiny, far off, behind the eye, on the
// lights, NaN and infinite coordinates) and every count up to a few steps of
// the widest, so that every lane and every last, partial step is met.
#include "scene/simd_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "scene/face.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"

namespace {

using simd::InstructionSet;
using simd::Kernels;

// The vector tables this CPU runs.
std::vector<const Kernels*> vectorTables() {
  std::vector<const Kernels*> tables;
  for (const InstructionSet set : {InstructionSet::kSse2, InstructionSet::kAvx2,
                                   InstructionSet::kAvx512, InstructionSet::kWasm128}) {
    if (!simd::supported(set)) continue;
    EXPECT_TRUE(simd::useInstructionSet(set));
    tables.push_back(&simd::kernels());
  }
  simd::useInstructionSet(simd::bestInstructionSet());
  return tables;
}

// Counts 0 to three steps of the widest kernel and a few larger.
std::vector<size_t> counts() {
  std::vector<size_t> all;
  for (size_t n = 0; n <= 50; ++n) all.push_back(n);
  for (size_t n : {63, 64, 65, 127, 300, 1001}) all.push_back(n);
  return all;
}

// Values of every kind: small whole numbers and fractions, large ones, signed
// zeros, infinities, NaN, subnormals, the largest floats and random bits.
float anyValue(std::mt19937& random) {
  const float special[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e-40f, -3e38f, 3.4e38f};
  switch (random() % 6) {
    case 0:
      return static_cast<float>(static_cast<int32_t>(random() % 2001) - 1000);
    case 1:
      return special[random() % 8];
    case 2:
      return std::bit_cast<float>(static_cast<uint32_t>(random()));
    case 3:
      return std::uniform_real_distribution<float>(-40000.0f, 40000.0f)(random);
    default:
      return std::ldexp(static_cast<float>(random() % 1000000) / 1e6f - 0.5f,
                        static_cast<int>(random() % 40) - 10);
  }
}

// Mostly what a scene holds, now and then anything at all.
float sceneValue(std::mt19937& random, float range) {
  if (random() % 8 == 0) return anyValue(random);
  return std::uniform_real_distribution<float>(-range, range)(random);
}

// The same float, bit for bit; NaNs of any payload count as one.
bool same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}
bool same(const Vector3& a, const Vector3& b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

RotationBlock anyTurn(std::mt19937& random) {
  const float a = std::uniform_real_distribution<float>(-7.0f, 7.0f)(random);
  const float b = std::uniform_real_distribution<float>(-7.0f, 7.0f)(random);
  const float c = std::uniform_real_distribution<float>(-7.0f, 7.0f)(random);
  return {std::sin(a), std::cos(a), std::sin(b), std::cos(b), std::sin(c), std::cos(c)};
}

std::vector<ScenePoint> anyPoints(std::mt19937& random, size_t count, float range) {
  std::vector<ScenePoint> points;
  for (size_t i = 0; i < count; ++i) {
    ScenePoint p = scenePointAt(sceneValue(random, range), sceneValue(random, range),
                                sceneValue(random, range));
    p.origin = {sceneValue(random, range), sceneValue(random, range), sceneValue(random, range)};
    p.world = {sceneValue(random, range), sceneValue(random, range), sceneValue(random, range)};
    p.view = {anyValue(random), anyValue(random), anyValue(random)};
    p.screenX = static_cast<int16_t>(random());
    p.screenY = static_cast<int16_t>(random());
    p.normalCount = static_cast<int16_t>(random());
    p.shade = static_cast<int16_t>(random());
    p.texU = static_cast<int32_t>(random());
    p.texV = static_cast<int32_t>(random());
    p.normal = {anyValue(random), anyValue(random), anyValue(random)};
    p.normalPoint = static_cast<uint32_t>(random());
    points.push_back(p);
  }
  return points;
}

void expectSamePoints(const std::vector<ScenePoint>& a, const std::vector<ScenePoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    EXPECT_TRUE(same(a[i].local, b[i].local));
    EXPECT_TRUE(same(a[i].world, b[i].world));
    EXPECT_TRUE(same(a[i].view, b[i].view));
    EXPECT_EQ(a[i].screenX, b[i].screenX);
    EXPECT_EQ(a[i].screenY, b[i].screenY);
    // The fields no kernel writes stay as they were, to the bit (a kernel
    // may store one back as it read it, NaN payloads and all).
    EXPECT_EQ(std::memcmp(&a[i].origin, &b[i].origin, sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(&a[i].normal, &b[i].normal, sizeof(Vector3)), 0);
    EXPECT_EQ(a[i].normalCount, b[i].normalCount);
    EXPECT_EQ(a[i].shade, b[i].shade);
    EXPECT_EQ(a[i].texU, b[i].texU);
    EXPECT_EQ(a[i].texV, b[i].texV);
    EXPECT_EQ(a[i].normalPoint, b[i].normalPoint);
  }
}

class SimdKernels : public ::testing::Test {
 protected:
  void SetUp() override {
    tables_ = vectorTables();
    // Every x86-64 runs SSE2; the page's build runs WebAssembly's SIMD.
    ASSERT_FALSE(tables_.empty());
  }
  std::vector<const Kernels*> tables_;
  const Kernels& plain_ = simd::kScalarKernels;
};

TEST_F(SimdKernels, TurnsGiveThePlainTurnsPoints) {
  std::mt19937 random(26);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t count : counts()) {
      SCOPED_TRACE(testing::Message() << count << " points");
      for (float range : {1.0f, 1000.0f, 1e30f}) {
        const RotationBlock turn = anyTurn(random);
        std::vector<ScenePoint> expected = anyPoints(random, count, range);
        std::vector<ScenePoint> got = expected;
        plain_.turnPoints(expected.data(), count, turn);
        table->turnPoints(got.data(), count, turn);
        expectSamePoints(expected, got);
      }
    }
  }
}

// Normal points inside records of any size, with the bytes beside them left
// as they were: records no larger than a normal point (the vertices'), of
// the faces' size (16 bytes before it) and others whose strides are not
// multiples of 8.
TEST_F(SimdKernels, NormalTurnsGiveThePlainTurnsPointsAtAnyStride) {
  struct Layout {
    size_t before, after;  // bytes before and after the normal point
  };
  const Layout layouts[] = {{0, 0}, {16, 0}, {8, 4}, {20, 8}, {0, 4}};
  static_assert(sizeof(Face) == 16 + sizeof(NormalPoint));
  std::mt19937 random(27);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (const Layout& layout : layouts) {
      const size_t stride = layout.before + sizeof(NormalPoint) + layout.after;
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message()
                     << count << " normals in records of " << stride << " bytes");
        const RotationBlock turn = anyTurn(random);
        const Vector3 pivot{sceneValue(random, 100.0f), sceneValue(random, 100.0f),
                            sceneValue(random, 100.0f)};
        std::vector<unsigned char> expected(count * stride);
        for (unsigned char& byte : expected) byte = static_cast<unsigned char>(random());
        const auto normalAt = [&](std::vector<unsigned char>& records, size_t i) {
          return reinterpret_cast<NormalPoint*>(records.data() + i * stride + layout.before);
        };
        for (size_t i = 0; i < count; ++i) {
          NormalPoint* normal = new (expected.data() + i * stride + layout.before) NormalPoint;
          place(*normal, sceneValue(random, 1.5f), sceneValue(random, 1.5f),
                sceneValue(random, 1.5f));
          // Now and then world coordinates other than the local ones, which
          // the turn replaces.
          if (random() % 4 == 0) normal->world = {anyValue(random), anyValue(random), 0.0f};
        }
        std::vector<unsigned char> got = expected;
        NormalPoint* first = count == 0 ? nullptr : normalAt(expected, 0);
        plain_.turnNormals(first, stride, count, pivot, turn);
        table->turnNormals(count == 0 ? nullptr : normalAt(got, 0), stride, count, pivot, turn);
        for (size_t i = 0; i < count; ++i) {
          EXPECT_TRUE(same(normalAt(expected, i)->local, normalAt(got, i)->local)) << i;
          EXPECT_TRUE(same(normalAt(expected, i)->world, normalAt(got, i)->world)) << i;
          // Nothing beside the normal points is written.
          const size_t start = i * stride, end = start + layout.before;
          EXPECT_TRUE(
              std::equal(expected.begin() + start, expected.begin() + end, got.begin() + start))
              << i;
          const size_t afterStart = end + sizeof(NormalPoint);
          EXPECT_TRUE(std::equal(expected.begin() + afterStart,
                                 expected.begin() + afterStart + layout.after,
                                 got.begin() + afterStart))
              << i;
        }
      }
    }
  }
}

// Points in front of the eye and behind it, on the eye's plane, far off the
// screen (quotients beyond the 32-bit range and NaN ones), with screen
// centres anywhere in the 16-bit range.
TEST_F(SimdKernels, TheCameraTransformGivesThePlainViewAndScreen) {
  std::mt19937 random(28);
  const simd::ViewFrame views[] = {
      {{0.0f, 0.0f, -1024.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{30.0f, -700.0f, 55.5f}, {0.8f, 0.0f, -0.6f}, {0.36f, 0.8f, 0.48f}, {0.48f, -0.6f, 0.64f}},
      {{1e20f, 0.0f, NAN}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
  };
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (const simd::ViewFrame& view : views) {
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message() << count << " points");
        for (float range : {2.0f, 3000.0f, 1e12f}) {
          std::vector<ScenePoint> expected = anyPoints(random, count, range);
          // Now and then a point whose quotients lie at or next to whole
          // numbers of 256ths in the first view, where truncation shows a last
          // bit gone astray.
          for (ScenePoint& p : expected) {
            if (random() % 2 != 0) continue;
            const float depth = std::uniform_real_distribution<float>(0.5f, 5000.0f)(random);
            const auto at = [&] {
              return static_cast<float>(
                  static_cast<double>(static_cast<int32_t>(random() % 8001) - 4000) * depth /
                  256.0);
            };
            p.world = {at(), at(), -1024.0f + depth};
          }
          std::vector<ScenePoint> got = expected;
          const auto centreX = static_cast<int16_t>(random() % 4 == 0 ? random() : 160);
          const auto centreY = static_cast<int16_t>(random() % 4 == 0 ? random() : 100);
          plain_.viewAndProject(expected.data(), count, view, centreX, centreY);
          table->viewAndProject(got.data(), count, view, centreX, centreY);
          expectSamePoints(expected, got);
        }
      }
    }
  }
}

// Points lit by no light, one, and several (saturating), lights on a point,
// behind the surface, and normals of zero length and of anything at all.
// Points whose screen offsets lie at the ends of the 32-bit range and just
// beyond (2^23 units at depth 1 is 2^31 256ths), at depth 0 of either sign,
// subnormal, infinite or NaN, each at every place of a step of lanes.
TEST_F(SimdKernels, TheCameraTransformAtTheEndsOfTheRange) {
  const simd::ViewFrame view{
      {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  const float across[] = {8388608.0f, 8388607.5f,  -8388608.0f, -8388608.5f, -8388607.5f,
                          8388608.5f, 0.00390625f, -0.0f,       INFINITY,    NAN};
  const float depths[] = {1.0f, 0.0f, -0.0f, 1e-45f, -1.0f, INFINITY, NAN, 1e-30f};
  std::vector<ScenePoint> points;
  for (float depth : depths) {
    for (float x : across) {
      for (float y : {0.0f, x, -x}) {
        ScenePoint p = scenePointAt(x, y, depth);
        p.screenX = 1234;
        p.screenY = -4321;
        points.push_back(p);
      }
    }
  }
  std::mt19937 random(29);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    // Shifted through every lane.
    for (size_t start = 0; start < 17; ++start) {
      std::vector<ScenePoint> expected(points.begin() + static_cast<std::ptrdiff_t>(start),
                                       points.end());
      std::shuffle(expected.begin(), expected.end(), random);
      std::vector<ScenePoint> got = expected;
      for (const int16_t centre : {int16_t{160}, int16_t{-32768}, int16_t{32767}}) {
        plain_.viewAndProject(expected.data(), expected.size(), view, centre, centre);
        table->viewAndProject(got.data(), got.size(), view, centre, centre);
        expectSamePoints(expected, got);
      }
    }
  }
}

TEST_F(SimdKernels, LightingGivesThePlainValues) {
  std::mt19937 random(29);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t lightCount : {0, 1, 2, 5}) {
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message() << count << " points, " << lightCount << " lights");
        std::vector<float> p[6], l[3];
        for (auto& axis : l) {
          for (size_t i = 0; i < lightCount; ++i) axis.push_back(sceneValue(random, 2000.0f));
        }
        for (size_t i = 0; i < count; ++i) {
          const bool onALight = lightCount > 0 && random() % 10 == 0;
          const size_t light = lightCount > 0 ? random() % lightCount : 0;
          for (int k = 0; k < 3; ++k) {
            p[k].push_back(onALight ? l[k][light] : sceneValue(random, 2000.0f));
          }
          // A unit normal, none, or anything.
          float n[3] = {sceneValue(random, 1.0f), sceneValue(random, 1.0f),
                        sceneValue(random, 1.0f)};
          const double length =
              std::sqrt(double{n[0]} * n[0] + double{n[1]} * n[1] + double{n[2]} * n[2]);
          for (int k = 0; k < 3; ++k) {
            if (random() % 10 == 0)
              n[k] = 0.0f;
            else if (random() % 10 != 0 && length > 0.0)
              n[k] = static_cast<float>(n[k] / length);
            p[3 + k].push_back(n[k]);
          }
        }
        const simd::LitPoints points{p[0].data(), p[1].data(), p[2].data(),
                                     p[3].data(), p[4].data(), p[5].data()};
        const simd::LightSet lights{l[0].data(), l[1].data(), l[2].data(), lightCount};
        for (double scale : {255.0, 31.0}) {
          std::vector<int32_t> expected(count, -7), got(count, -7);
          plain_.lambertScaled(points, count, lights, scale, expected.data());
          table->lambertScaled(points, count, lights, scale, got.data());
          EXPECT_EQ(expected, got);
        }
      }
    }
  }
}

// Faces in front of the eye, behind it, edge-on, with equal depths, NaN
// corners and infinite ones.
// The lighting of faces read from their records: each face lit at its
// corner A with its normal as one point of lambertScaled, for faces picked
// in any order (repeated too), corners now and then on a light, normals of
// unit length, zero or anything; every table, the plain one included.
TEST_F(SimdKernels, FaceLightingFromTheRecordsGivesThatOfEachFace) {
  std::mt19937 random(32);
  std::vector<const Kernels*> tables = tables_;
  tables.push_back(&plain_);
  for (const Kernels* table : tables) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t lightCount : {0, 1, 3}) {
      std::vector<float> l[3];
      for (auto& axis : l) {
        for (size_t i = 0; i < lightCount; ++i) axis.push_back(sceneValue(random, 2000.0f));
      }
      const simd::LightSet lights{l[0].data(), l[1].data(), l[2].data(), lightCount};
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message() << count << " faces, " << lightCount << " lights");
        std::vector<ScenePoint> vertices = anyPoints(random, 1 + random() % 40, 2000.0f);
        for (ScenePoint& v : vertices) {
          if (lightCount > 0 && random() % 10 == 0) {
            const size_t light = random() % lightCount;
            v.world = {l[0][light], l[1][light], l[2][light]};
          }
        }
        std::vector<Face> faces(1 + random() % 60);
        for (Face& face : faces) {
          face.vertexA = static_cast<uint16_t>(random() % vertices.size());
          face.vertexB = face.vertexC = 0;
          face.shadingMode = 3;
          face.texture = nullptr;
          float n[3] = {sceneValue(random, 1.0f), sceneValue(random, 1.0f),
                        sceneValue(random, 1.0f)};
          const double length =
              std::sqrt(double{n[0]} * n[0] + double{n[1]} * n[1] + double{n[2]} * n[2]);
          for (float& axis : n) {
            if (random() % 10 == 0)
              axis = 0.0f;
            else if (random() % 10 != 0 && length > 0.0)
              axis = static_cast<float>(axis / length);
          }
          place(face.normalPoint, n[0], n[1], n[2]);
        }
        std::vector<uint32_t> which(count);
        for (uint32_t& f : which) f = static_cast<uint32_t>(random() % faces.size());
        for (double scale : {255.0, 31.0}) {
          std::vector<int32_t> got(count, -7);
          table->lambertOfFaces(faces.data(), which.data(), count, vertices.data(), lights, scale,
                                got.data());
          for (size_t i = 0; i < count; ++i) {
            const Face& face = faces[which[i]];
            const Vector3& at = vertices[face.vertexA].world;
            const Vector3& n = face.normalPoint.world;
            const simd::LitPoints one{&at.x, &at.y, &at.z, &n.x, &n.y, &n.z};
            int32_t expected = -7;
            plain_.lambertScaled(one, 1, lights, scale, &expected);
            EXPECT_EQ(expected, got[i]) << i;
          }
        }
      }
    }
  }
}

// The lighting of vertices with their normal points read from the records:
// vertices with a normal point lit as one point of lambertScaled each (now
// and then on a light), those without one (none, or an index past the
// normals) left as they were; every table, the plain one included.
TEST_F(SimdKernels, VertexLightingFromTheRecordsGivesThatOfEachVertex) {
  std::mt19937 random(33);
  std::vector<const Kernels*> tables = tables_;
  tables.push_back(&plain_);
  for (const Kernels* table : tables) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t lightCount : {0, 1, 3}) {
      std::vector<float> l[3];
      for (auto& axis : l) {
        for (size_t i = 0; i < lightCount; ++i) axis.push_back(sceneValue(random, 2000.0f));
      }
      const simd::LightSet lights{l[0].data(), l[1].data(), l[2].data(), lightCount};
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message() << count << " vertices, " << lightCount << " lights");
        std::vector<NormalPoint> normals(random() % 30);
        for (NormalPoint& n : normals) {
          place(n, sceneValue(random, 1.0f), sceneValue(random, 1.0f), sceneValue(random, 1.0f));
        }
        std::vector<ScenePoint> vertices = anyPoints(random, count, 2000.0f);
        for (ScenePoint& v : vertices) {
          switch (random() % 4) {
            case 0:
              v.normalPoint = kNoNormalPoint;
              break;
            case 1:
              v.normalPoint = static_cast<uint32_t>(normals.size() + random() % 3);
              break;
            default:
              v.normalPoint = normals.empty() ? kNoNormalPoint
                                              : static_cast<uint32_t>(random() % normals.size());
          }
          if (lightCount > 0 && random() % 10 == 0) {
            const size_t light = random() % lightCount;
            v.world = {l[0][light], l[1][light], l[2][light]};
          }
        }
        for (double scale : {255.0, 31.0}) {
          std::vector<int32_t> got(count, -7);
          table->lambertOfVertices(vertices.data(), count, normals.data(), normals.size(), lights,
                                   scale, got.data());
          for (size_t i = 0; i < count; ++i) {
            const ScenePoint& v = vertices[i];
            int32_t expected = -7;
            if (v.normalPoint < normals.size()) {
              const Vector3& n = normals[v.normalPoint].world;
              const simd::LitPoints one{&v.world.x, &v.world.y, &v.world.z, &n.x, &n.y, &n.z};
              plain_.lambertScaled(one, 1, lights, scale, &expected);
            }
            EXPECT_EQ(expected, got[i]) << i;
          }
        }
      }
    }
  }
}

// The same read from the records: faces of random corners (now and then
// all three one vertex) among vertices of any depth and position, with
// normals of any value; every table, the plain one included, against the
// tests and the depth key as one face at a time makes them.
TEST_F(SimdKernels, FaceDepthsFromTheRecordsGiveThoseOfEachFace) {
  std::mt19937 random(31);
  std::vector<const Kernels*> tables = tables_;
  tables.push_back(&plain_);
  for (const Kernels* table : tables) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t count : counts()) {
      SCOPED_TRACE(testing::Message() << count << " faces");
      std::vector<ScenePoint> vertices = anyPoints(random, 1 + random() % 40, 3000.0f);
      for (ScenePoint& v : vertices) {
        if (random() % 2 == 0) v.view.z = sceneValue(random, 3000.0f);
      }
      const auto corner = [&] { return static_cast<uint16_t>(random() % vertices.size()); };
      std::vector<Face> faces(count);
      for (Face& face : faces) {
        face.vertexA = corner();
        face.vertexB = random() % 5 == 0 ? face.vertexA : corner();
        face.vertexC = random() % 5 == 0 ? face.vertexA : corner();
        face.shadingMode = static_cast<int16_t>(random() % 11);
        face.texture = nullptr;
        place(face.normalPoint, sceneValue(random, 1.0f), sceneValue(random, 1.0f),
              sceneValue(random, 1.0f));
      }
      const Vector3 eye{sceneValue(random, 100.0f), sceneValue(random, 100.0f), -1024.0f};
      std::vector<float> depths(count, 1.5f);
      std::vector<uint8_t> shown(count, 9);
      table->faceDepthsOfRecords(faces.data(), count, vertices.data(), eye, depths.data(),
                                 shown.data());
      for (size_t i = 0; i < count; ++i) {
        const Face& f = faces[i];
        const ScenePoint &a = vertices[f.vertexA], &b = vertices[f.vertexB],
                         &c = vertices[f.vertexC];
        const simd::FaceInputs one{&a.view.z,
                                   &b.view.z,
                                   &c.view.z,
                                   &f.normalPoint.world.x,
                                   &f.normalPoint.world.y,
                                   &f.normalPoint.world.z,
                                   &a.world.x,
                                   &a.world.y,
                                   &a.world.z};
        float expectedDepth = 0.0f;
        uint8_t expectedShown = 9;
        plain_.faceDepths(one, 1, eye, &expectedDepth, &expectedShown);
        EXPECT_TRUE(same(expectedDepth, depths[i])) << i;
        EXPECT_EQ(expectedShown, shown[i]) << i;
      }
    }
  }
}

TEST_F(SimdKernels, FaceDepthsAndTestsGiveThePlainOnes) {
  std::mt19937 random(30);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (size_t count : counts()) {
      SCOPED_TRACE(testing::Message() << count << " faces");
      std::vector<float> v[9];
      for (size_t i = 0; i < count; ++i) {
        const float depth = sceneValue(random, 3000.0f);
        for (int k = 0; k < 3; ++k) {
          // Now and then all three corners at one depth.
          v[k].push_back(random() % 5 == 0 ? depth : sceneValue(random, 3000.0f));
        }
        for (int k = 3; k < 6; ++k) v[k].push_back(sceneValue(random, 1.0f));
        for (int k = 6; k < 9; ++k) v[k].push_back(sceneValue(random, 3000.0f));
      }
      const simd::FaceInputs faces{v[0].data(), v[1].data(), v[2].data(), v[3].data(), v[4].data(),
                                   v[5].data(), v[6].data(), v[7].data(), v[8].data()};
      const Vector3 eye{sceneValue(random, 100.0f), sceneValue(random, 100.0f), -1024.0f};
      std::vector<float> expectedDepths(count, 1.5f), depths(count, 1.5f);
      std::vector<uint8_t> expectedShown(count, 9), shown(count, 9);
      plain_.faceDepths(faces, count, eye, expectedDepths.data(), expectedShown.data());
      table->faceDepths(faces, count, eye, depths.data(), shown.data());
      for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(same(expectedDepths[i], depths[i])) << i;
        EXPECT_EQ(expectedShown[i], shown[i]) << i;
      }
    }
  }
}

// The faces of sorted entries: the order of all of them and, packed to the
// front, those that passed the tests, whether none, some or all passed, with
// places up to the widest (2^31 - 1) and any key above them.
TEST_F(SimdKernels, FacesOfEntriesGiveThePlainOrderAndFacesToDraw) {
  std::mt19937 random(31);
  for (const Kernels* table : tables_) {
    SCOPED_TRACE(simd::nameOf(table->set));
    for (int passing : {0, 1, 2, 3}) {  // none, about half, all, one in 16
      for (size_t count : counts()) {
        SCOPED_TRACE(testing::Message() << count << " entries, passing " << passing);
        std::vector<uint64_t> entries(count);
        for (uint64_t& entry : entries) {
          const uint32_t face = random() % 4 == 0 ? 0x7FFFFFFFu - random() % 3
                                                  : static_cast<uint32_t>(random() % 100000);
          const bool passed = passing == 0   ? false
                              : passing == 1 ? random() % 2 == 0
                              : passing == 2 ? true
                                             : random() % 16 == 0;
          entry = uint64_t{static_cast<uint32_t>(random())} << 32 | face << 1 | (passed ? 1 : 0);
        }
        std::vector<uint32_t> expectedOrder(count, 7), order(count, 7);
        std::vector<uint32_t> expectedToDraw(count, 7), toDraw(count, 7);
        const size_t expected = plain_.facesOfEntries(entries.data(), count, expectedOrder.data(),
                                                      expectedToDraw.data());
        const size_t drawn =
            table->facesOfEntries(entries.data(), count, order.data(), toDraw.data());
        ASSERT_EQ(drawn, expected);
        EXPECT_EQ(order, expectedOrder);
        for (size_t i = 0; i < drawn; ++i) EXPECT_EQ(toDraw[i], expectedToDraw[i]) << i;
      }
    }
  }
}

// The switch's names, and what cannot be put in force.
TEST(SimdChoice, NamesAndSupport) {
  for (const InstructionSet set :
       {InstructionSet::kScalar, InstructionSet::kSse2, InstructionSet::kAvx2,
        InstructionSet::kAvx512, InstructionSet::kWasm128}) {
    EXPECT_EQ(simd::instructionSetNamed(simd::nameOf(set)), set);
  }
  EXPECT_FALSE(simd::instructionSetNamed("AVX2"));
  EXPECT_FALSE(simd::instructionSetNamed(""));
  EXPECT_TRUE(simd::supported(InstructionSet::kScalar));
  EXPECT_TRUE(simd::supported(simd::bestInstructionSet()));
  // The best is the one in force from the start.
  EXPECT_EQ(simd::kernels().set, simd::bestInstructionSet());
#if defined(__x86_64__)
  EXPECT_TRUE(simd::supported(InstructionSet::kSse2));
  EXPECT_FALSE(simd::supported(InstructionSet::kWasm128));
  EXPECT_FALSE(simd::useInstructionSet(InstructionSet::kWasm128));
  EXPECT_EQ(simd::kernels().set, simd::bestInstructionSet());
#endif
  ASSERT_TRUE(simd::useInstructionSet(InstructionSet::kScalar));
  EXPECT_EQ(simd::kernels().set, InstructionSet::kScalar);
  simd::useInstructionSet(simd::bestInstructionSet());
}

}  // namespace
