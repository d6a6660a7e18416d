// Each kernel of the frame's arithmetic on each instruction set this CPU
// runs, on the arrays of a 20,000-face frame (10,000 vertices, 20,000 faces,
// one light): microseconds per call, the best of several rounds, with the
// data in the cache as well as it fits. The vertices and normal points lie in
// records as the scene model keeps them.
//
// usage: bench_kernels    prints one line per kernel: name, then one
// "set=microseconds" for each instruction set.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "scene/face.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace {

// Vertex numbers are stored in faces as 16 bits, so kVertices must not exceed 65,536. The corner
// choice in main also counts on two faces to a vertex: halving a face's index has to land inside
// the vertex list.
constexpr size_t kVertices = 10000, kFaces = 20000;
constexpr int kRounds = 30;

// Times each round on its own and keeps the shortest, so a round slowed by an interrupt or by cold
// caches drops out of the result. The time of an empty call is not subtracted.
template <typename Call>
double bestMicroseconds(Call call) {
  // Larger than any real timing, so the first round replaces it.
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
  }
  return best;
}

}  // namespace

int main() {
  // A fixed seed gives the same data on every run of one build, so its timings can be compared
  // between runs.
  std::mt19937 random(26);
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  // No vertex starts further than about 108 from the origin (75, 75, 20), little beside the 1024
  // by which the view is set back.
  std::vector<ScenePoint> vertices;
  for (size_t i = 0; i < kVertices; ++i) {
    vertices.push_back(scenePointAt(uniform(-75, 75), uniform(-75, 75), uniform(-20, 20)));
  }
  std::vector<Face> faces(kFaces);
  for (Face& face : faces) {
    place(face.normalPoint, uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    // Corners near one another in the list, as a mesh's faces mostly have.
    const auto near = [&](size_t at) {
      // Up to 63 places further on, held to the last vertex: face 100 draws from 50 to 113, while
      // face 19,999 gets 9,999 for all three corners. Corners of one face may coincide.
      return static_cast<uint16_t>(std::min(kVertices - 1, at + random() % 64));
    };
    const size_t at = static_cast<size_t>(&face - faces.data()) / 2;
    face.vertexA = near(at);
    face.vertexB = near(at);
    face.vertexC = near(at);
  }
  // Nine arrays of one float per face serve faceDepths; lambertScaled borrows the first six.
  std::vector<float> arrays[9];
  for (auto& array : arrays) {
    for (size_t i = 0; i < kFaces; ++i) array.push_back(uniform(-500, 500));
  }
  // Results are sized for kFaces, the largest count any row passes, and later rows overwrite them.
  std::vector<float> depths(kFaces);
  std::vector<uint8_t> shown(kFaces);
  std::vector<int32_t> values(kFaces);
  // The light set keeps the addresses of these three floats, so they must outlive it.
  const float lightX = -300, lightY = 400, lightZ = -900;
  const simd::LightSet light{&lightX, &lightY, &lightZ, 1};
  const RotationBlock turn{std::sin(0.03f), std::cos(0.03f), std::sin(0.05f),
                           std::cos(0.05f), std::sin(0.02f), std::cos(0.02f)};
  const simd::ViewFrame view{{0, 0, -1024}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  std::vector<const simd::Kernels*> tables;
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512}) {
    // The table is taken straight after its set is selected, while kernels() answers for that set.
    // A set that is refused gets no column.
    if (simd::useInstructionSet(set)) tables.push_back(&simd::kernels());
  }
  struct Kernel {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; their data comes through the
    // untyped pointer, which must point to a Data.
    double (*run)(const simd::Kernels&, void*);
  };
  // References, not copies: whatever one row changes in the vertices or faces, later rows and
  // instruction sets see.
  struct Data {
    std::vector<ScenePoint>& vertices;
    std::vector<Face>& faces;
    std::vector<float>* arrays;
    std::vector<float>& depths;
    std::vector<uint8_t>& shown;
    std::vector<int32_t>& values;
    const simd::LightSet& light;
    const RotationBlock& turn;
    const simd::ViewFrame& view;
  } data{vertices, faces, arrays, depths, shown, values, light, turn, view};
  const Kernel kernels[] = {
      {"turnPoints (10,000 vertices)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         return bestMicroseconds([&] { k.turnPoints(d.vertices.data(), kVertices, d.turn); });
       }},
      {"turnNormals (20,000 faces' normals)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         return bestMicroseconds([&] {
           // The stride is the size of a whole Face, so the kernel steps from normal to normal
           // inside the records without a copy being made.
           k.turnNormals(&d.faces[0].normalPoint, sizeof(Face), kFaces, {0, 0, 0}, d.turn);
         });
       }},
      {"viewAndProject (10,000 vertices)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         return bestMicroseconds(
             [&] { k.viewAndProject(d.vertices.data(), kVertices, d.view, 160, 100); });
       }},
      {"lambertScaled (20,000 points, 1 light)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         const auto* a = d.arrays;
         return bestMicroseconds([&] {
           k.lambertScaled(
               {a[0].data(), a[1].data(), a[2].data(), a[3].data(), a[4].data(), a[5].data()},
               kFaces, d.light, 255.0, d.values.data());
         });
       }},
      {"faceDepths (20,000 faces)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         const auto* a = d.arrays;
         return bestMicroseconds([&] {
           k.faceDepths({a[0].data(), a[1].data(), a[2].data(), a[3].data(), a[4].data(),
                         a[5].data(), a[6].data(), a[7].data(), a[8].data()},
                        kFaces, {0, 0, -1024}, d.depths.data(), d.shown.data());
         });
       }},
      {"faceDepthsOfRecords (20,000 faces of 10,000 vertices)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         return bestMicroseconds([&] {
           // Unlike faceDepths, which is handed its coordinates in separate arrays, this finds the
           // corners through the faces' vertex numbers, so the time includes those lookups.
           k.faceDepthsOfRecords(d.faces.data(), kFaces, d.vertices.data(), {0, 0, -1024},
                                 d.depths.data(), d.shown.data());
         });
       }},
      {"lambertOfFaces (20,000 faces, 1 light)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         // Lists every face in order. Being static, it is filled on the first instruction set's
         // turn, outside the timed call, and reused by the others.
         static std::vector<uint32_t> which;
         if (which.empty()) {
           for (uint32_t f = 0; f < kFaces; ++f) which.push_back(f);
         }
         return bestMicroseconds([&] {
           k.lambertOfFaces(d.faces.data(), which.data(), kFaces, d.vertices.data(), d.light, 255.0,
                            d.values.data());
         });
       }},
      {"lambertOfVertices (10,000 vertices, 1 light)",
       [](const simd::Kernels& k, void* p) {
         auto& d = *static_cast<Data*>(p);
         static std::vector<NormalPoint> normals;
         if (normals.empty()) {
           normals.resize(kVertices);
           // Gives each vertex its own normal of length 1 (0.36 + 0.64). The vertex's normal
           // number must be set before the kernel runs, so that it falls inside this list.
           for (size_t v = 0; v < kVertices; ++v) {
             place(normals[v], 0.6f, -0.8f, 0.0f);
             d.vertices[v].normalPoint = static_cast<uint32_t>(v);
           }
         }
         return bestMicroseconds([&] {
           k.lambertOfVertices(d.vertices.data(), kVertices, normals.data(), kVertices, d.light,
                               255.0, d.values.data());
         });
       }},
  };
  for (const Kernel& kernel : kernels) {
    std::printf("%s", kernel.name);
    // All sets run one kernel before the next begins, which puts their times side by side on one
    // line, scalar first.
    for (const simd::Kernels* table : tables) {
      std::printf(" %s=%.1f", simd::nameOf(table->set), kernel.run(*table, &data));
    }
    std::printf("\n");
  }
  return 0;
}
