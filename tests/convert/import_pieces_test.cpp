// The import's own pieces on plain data: objects split within the viewer's
// counters with every face kept, repeated textures baked into the image,
// materials the viewer draws alike merged, decimation that thins objects,
// and the turns that bring a source's up axis to the viewer's y.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "decimate.h"
#include "decimate_hint.h"
#include "material_merge.h"
#include "mesh_cleanup.h"
#include "object_split.h"
#include "texture_tiling.h"
#include "up_axis.h"
#include "viewer_limits.h"

namespace {

using namespace convert;

// A strip of quads: faces share their corners with their neighbours, as a
// smooth mesh does, and every second quad has the second material.
Mesh strip(size_t quads) {
  Mesh mesh;
  mesh.name = "Strip";
  for (size_t i = 0; i <= quads; ++i) {
    mesh.vertices.push_back({{double(i), 0, 0}, 0.0, 0.0});
    mesh.vertices.push_back({{double(i), 1, 0}, 0.0, 1.0});
  }
  for (uint32_t i = 0; i < quads; ++i) {
    const int material = i % 2;
    mesh.faces.push_back({2 * i, 2 * i + 2, 2 * i + 1, material});
    mesh.faces.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3, material});
  }
  return mesh;
}

using Corners =
    std::tuple<double, double, double, double, double, double, double, double, double, int>;
Corners cornersOf(const Mesh& mesh, const Triangle& face) {
  const Point& a = mesh.vertices[face[0]].position;
  const Point& b = mesh.vertices[face[1]].position;
  const Point& c = mesh.vertices[face[2]].position;
  return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, face.material};
}

TEST(ConvertSplit, EveryPieceWithinTheCountersAndNoFaceLost) {
  const struct {
    size_t quads;
    size_t pieces;
  } cases[] = {{8000, 1}, {8191, 1}, {8192, 2}, {40000, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quads);
    Model model;
    model.materials.resize(2);
    model.meshes.push_back(strip(c.quads));
    model.meshes.push_back(strip(3));
    model.meshes.back().name = "Strip_2";  // a name the pieces must not take
    std::multiset<Corners> before;
    for (const Mesh& mesh : model.meshes) {
      for (const Triangle& face : mesh.faces) before.insert(cornersOf(mesh, face));
    }
    EXPECT_EQ(objectsOnceSplit(model), c.pieces + 1);
    splitToLimits(model);
    ASSERT_EQ(model.meshes.size(), c.pieces + 1);
    EXPECT_NO_THROW(checkViewerLimits(model));
    std::multiset<Corners> after;
    std::set<std::string> names;
    for (const Mesh& mesh : model.meshes) {
      names.insert(mesh.name);
      EXPECT_LE(mesh.vertices.size() + mesh.faces.size(), kMaxCount);
      for (const Triangle& face : mesh.faces) after.insert(cornersOf(mesh, face));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(names.size(), model.meshes.size()) << "names must stay unique";
    EXPECT_EQ(model.meshes[0].name, "Strip");
  }
}

RgbaImage quadrants() {
  // 2 x 2: red, green on top; blue, white below.
  return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

Model texturedQuad(double u0, double u1, double v0, double v1, Wrap wrap) {
  Model model;
  Material material;
  material.texture = quadrants();
  material.wrapU = material.wrapV = wrap;
  model.materials.push_back(material);
  Mesh mesh;
  mesh.vertices = {
      {{0, 0, 0}, u0, v0}, {{1, 0, 0}, u1, v0}, {{1, 1, 0}, u1, v1}, {{0, 1, 0}, u0, v1}};
  mesh.faces = {{0, 1, 2, 0}, {0, 2, 3, 0}};
  model.meshes.push_back(mesh);
  return model;
}

std::array<uint8_t, 3> pixel(const RgbaImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST(ConvertTiling, RepeatsBakedIntoTheImageAndCoordinatesIntoZeroToOne) {
  const std::array<uint8_t, 3> red{255, 0, 0}, green{0, 255, 0}, white{255, 255, 255};
  const struct {
    double u0, u1, v0, v1;
    Wrap wrap;
    int width, height;
    // The tiled image's top-left and top-right pixels.
    std::array<uint8_t, 3> topLeft, topRight;
  } cases[] = {
      {0, 1, 0, 1, Wrap::repeat, 2, 2, red, green},             // nothing to tile
      {0, 3, 0, 1, Wrap::repeat, 6, 2, red, green},             // three across
      {0, 2, 0, 1, Wrap::mirroredRepeat, 4, 2, red, red},       // the second tile turned over
      {-1, 1, 0, 2, Wrap::mirroredRepeat, 4, 4, white, white},  // tile -1 and row 1 turned
      {0, 3, 0, 1, Wrap::clamp, 2, 2, red, green},              // clamped, not tiled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u0 << ".." << c.u1 << " x " << c.v0 << ".." << c.v1);
    Model model = texturedQuad(c.u0, c.u1, c.v0, c.v1, c.wrap);
    bakeRepeats(model);
    const RgbaImage& image = *model.materials[0].texture;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(pixel(image, 0, 0), c.topLeft);
    EXPECT_EQ(pixel(image, image.width - 1, 0), c.topRight);
    for (const Vertex& vertex : model.meshes[0].vertices) {
      EXPECT_GE(vertex.u, 0.0);
      EXPECT_LE(vertex.u, 1.0);
      EXPECT_GE(vertex.v, 0.0);
      EXPECT_LE(vertex.v, 1.0);
    }
    EXPECT_EQ(model.meshes[0].vertices.size(), 4u);
  }
  // The whole image spans the coordinates: the corner at u = 3 is at its
  // right edge.
  Model three = texturedQuad(0, 3, 0, 1, Wrap::repeat);
  bakeRepeats(three);
  EXPECT_DOUBLE_EQ(three.meshes[0].vertices[1].u, 1.0);
  EXPECT_DOUBLE_EQ(three.meshes[0].vertices[0].u, 0.0);
}

TEST(ConvertTiling, LargeRangesStayWithinTheViewersImageLimits) {
  for (double range : {40.0, 200.0, 256.0, 300.0, 1e12}) {
    SCOPED_TRACE(range);
    Model model = texturedQuad(0, range, 0, range / 2, Wrap::repeat);
    model.materials[0].texture = RgbaImage{64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)};
    bakeRepeats(model);
    const RgbaImage& image = *model.materials[0].texture;
    EXPECT_LE(image.width, 256);
    EXPECT_LE(image.height, 256);
    EXPECT_LT(image.width * image.height, 65536);
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
    EXPECT_EQ(image.rgba[0], 200);
  }
}

TEST(ConvertTiling, IslandsMovedByWholePeriodsBeforeTiling) {
  const struct {
    double islandU;  // the second island's lowest u; the first spans 0 to 1
    Wrap wrap;
    int width;     // of the 2-pixel-wide texture once tiled
    double lastU;  // the second island's far corner once brought into 0 to 1
  } cases[] = {
      {10, Wrap::repeat, 2, 1.0},          // moved to 0: nothing to tile
      {3, Wrap::mirroredRepeat, 4, 1.0},   // moved to 1: a turned tile after the first
      {-4, Wrap::mirroredRepeat, 2, 1.0},  // moved to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.islandU);
    Model model = texturedQuad(0, 1, 0, 1, c.wrap);
    Mesh& mesh = model.meshes[0];
    for (int i = 0; i < 4; ++i) {
      Vertex vertex = mesh.vertices[i];
      vertex.u += c.islandU;
      vertex.position.x += 5;
      mesh.vertices.push_back(vertex);
    }
    mesh.faces.push_back({4, 5, 6, 0});
    mesh.faces.push_back({4, 6, 7, 0});
    bakeRepeats(model);
    EXPECT_EQ(model.materials[0].texture->width, c.width);
    EXPECT_EQ(model.meshes[0].vertices.size(), 8u) << "islands share no vertex to split";
    EXPECT_DOUBLE_EQ(model.meshes[0].vertices[5].u, c.lastU);
  }
}

TEST(ConvertTiling, ATallTextureTiledAcrossStaysWithinThePixelCount) {
  for (int height : {255, 256}) {
    Model model = texturedQuad(0, 256, 0, 1, Wrap::repeat);
    model.materials[0].texture =
        RgbaImage{1, height, std::vector<uint8_t>(static_cast<size_t>(height) * 4, 90)};
    bakeRepeats(model);
    const RgbaImage& image = *model.materials[0].texture;
    EXPECT_LE(image.width, 256) << height;
    EXPECT_LE(image.height, 256) << height;
    EXPECT_LT(image.width * image.height, 65536) << height;
  }
}

TEST(ConvertTiling, AVertexTwoMaterialsMoveApartBecomesTwo) {
  Model model = texturedQuad(0, 2, 0, 1, Wrap::repeat);
  model.materials.push_back(model.materials[0]);
  model.meshes[0].faces[1].material = 1;
  // The second material's face spans 0 to 4 along u.
  model.meshes[0].vertices.push_back({{2, 1, 0}, 4.0, 1.0});
  model.meshes[0].faces[1] = {0, 4, 3, 1};
  bakeRepeats(model);
  const Mesh& mesh = model.meshes[0];
  // Vertex 0 is used by both; the second material needs a copy of it.
  EXPECT_EQ(mesh.vertices.size(), 6u);
  EXPECT_EQ(mesh.faces[0][0], 0u);
  EXPECT_NE(mesh.faces[1][0], 0u);
  EXPECT_DOUBLE_EQ(mesh.vertices[mesh.faces[1][1]].u, 1.0);
  EXPECT_DOUBLE_EQ(mesh.vertices[mesh.faces[0][1]].u, 1.0);
  EXPECT_EQ(model.materials[0].texture->width, 4);
  EXPECT_EQ(model.materials[1].texture->width, 8);
}

TEST(ConvertMaterials, ThoseDrawnAlikeBecomeOneAndUnusedOnesGo) {
  Model model;
  Material grey, sameGrey, red, unused, textured, sameTexture;
  grey.name = "Grey";
  sameGrey.name = "Grey_again";
  red.name = "Red";
  red.diffuse = {1, 0, 0};
  unused.name = "Unused";
  unused.diffuse = {0, 0, 1};
  textured.texture = quadrants();
  textured.name = "Pic";
  sameTexture = textured;
  sameTexture.name = "Pic_again";
  sameTexture.diffuse = {0, 1, 0};  // not drawn: the texture is
  model.materials = {grey, sameGrey, red, unused, textured, sameTexture};
  Mesh mesh = strip(3);
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    static const int uses[] = {0, 1, 2, 4, 5, 1};
    mesh.faces[i].material = uses[i];
  }
  model.meshes.push_back(mesh);
  mergeIdenticalMaterials(model);
  ASSERT_EQ(model.materials.size(), 3u);
  EXPECT_EQ(model.materials[0].name, "Grey");
  EXPECT_EQ(model.materials[1].name, "Red");
  EXPECT_EQ(model.materials[2].name, "Pic");
  std::vector<int> materials;
  for (const Triangle& face : model.meshes[0].faces) materials.push_back(face.material);
  EXPECT_EQ(materials, (std::vector<int>{0, 0, 1, 2, 2, 0}));
}

TEST(ConvertDecimate, FewerFacesThanObjectsThinsTheObjects) {
  Model model;
  model.materials.resize(2);
  model.meshes.push_back(strip(50));  // 100 faces, two materials
  model.meshes.push_back(strip(1));   // 2 faces, one material
  model.meshes.push_back(strip(2));   // 4 faces, two materials
  decimate(model, 3);
  EXPECT_LE(faceTotal(model), 3u);
  // Only the largest mesh's two parts get a face of the three.
  ASSERT_EQ(model.meshes.size(), 1u);
  EXPECT_EQ(model.meshes[0].name, "Strip");
  for (const Triangle& face : model.meshes[0].faces) {
    for (uint32_t corner : face) EXPECT_LT(corner, model.meshes[0].vertices.size());
  }
}

TEST(ConvertDecimate, ObjectsCountedOnceDecimatedCleanedAndSplit) {
  Model model;
  model.materials.resize(2);
  model.meshes.push_back(strip(9000));  // two pieces once split
  model.meshes.push_back(strip(1));
  model.meshes.push_back(strip(1));
  model.meshes.back().faces[0][1] = model.meshes.back().faces[0][0];  // one degenerate face
  EXPECT_EQ(objectsOnceSplit(model), 4u);
  EXPECT_EQ(objectsAfter(model, 0), 4u);
  // Three faces for four parts: the large strip's two parts take them all.
  EXPECT_EQ(objectsAfter(model, 3), 1u);
  EXPECT_EQ(model.meshes[0].faces.size(), 18000u) << "the model itself is left as it was";
  EXPECT_EQ(decimateThatFits(model), faceTotal(model) - 1) << "every decimation fits";
}

TEST(ConvertJoin, CornersJoinedWhereTheSurfaceGoesOnSmoothly) {
  // Two triangles meeting along the edge x = 1, as the library hands over a
  // node split by material: the edge's corners doubled.
  const Point up{0, 0, 1}, side{1, 0, 0};
  const struct {
    const char* what;
    Point secondNormal;  // of the second triangle's edge corners
    double secondU;
    size_t vertices;
  } cases[] = {
      {"same normal and mapping: joined", up, 0.0, 4},
      {"a hard edge: kept apart", side, 0.0, 6},
      {"a mapping seam: kept apart", up, 0.5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh mesh;
    mesh.vertices = {{{0, 0, 0}, 0, 0},         {{1, 0, 0}, 0, 0}, {{1, 1, 0}, 0, 0},
                     {{1, 0, 0}, c.secondU, 0}, {{2, 0, 0}, 0, 0}, {{1, 1, 0}, c.secondU, 0}};
    mesh.faces = {{0, 1, 2, 0}, {3, 4, 5, 1}};
    const std::vector<Point> normals = {up, up, up, c.secondNormal, up, c.secondNormal};
    Mesh joined = mesh;
    joinIdenticalVertices(joined, normals);
    EXPECT_EQ(joined.vertices.size(), c.vertices);
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
      EXPECT_EQ(cornersOf(joined, joined.faces[f]), cornersOf(mesh, mesh.faces[f]));
    }
    // The vertex at x = 2 follows those before it, whatever went.
    ASSERT_EQ(joined.vertices.size(), c.vertices);
    EXPECT_EQ(joined.vertices[c.vertices == 4 ? 3 : 4].position.x, 2.0);
  }
  Mesh withoutNormals = strip(2);
  withoutNormals.vertices.push_back(withoutNormals.vertices[0]);
  joinIdenticalVertices(withoutNormals, {});
  EXPECT_EQ(withoutNormals.vertices.size(), 7u);
}

TEST(ConvertUpAxis, EachAxisTurnedProperlyToY) {
  const struct {
    const char* name;
    double x, y, z;
  } cases[] = {{"x", 1, 0, 0},   {"y", 0, 1, 0},  {"z", 0, 0, 1},  {"-x", -1, 0, 0},
               {"-Y", 0, -1, 0}, {"+z", 0, 0, 1}, {"-z", 0, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Axis> axis = parseAxis(c.name);
    ASSERT_TRUE(axis);
    const Turn turn = turnToYUp(*axis);
    const auto& m = turn.m;
    EXPECT_EQ(m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z, 0.0);
    EXPECT_EQ(m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z, 1.0);
    EXPECT_EQ(m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z, 0.0);
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    EXPECT_EQ(determinant, 1.0) << "a mirror would turn faces inside out";
    const Turn back = transposed(turn) * turn;
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(back.m[r][k], r == k ? 1.0 : 0.0);
    }
  }
  for (const char* bad : {"", "w", "xy", "--z", "1"}) EXPECT_FALSE(parseAxis(bad)) << bad;
  // A 3D Studio model's front, towards -y, comes to face +z.
  const Turn zUp = turnToYUp(Axis::z);
  EXPECT_EQ(zUp.m[2][1] * -1.0, 1.0);
  EXPECT_EQ(formatAxes(".3DS").conventionalUp, Axis::z);
  EXPECT_TRUE(formatAxes(".3ds").readerTurnsZUp);
  EXPECT_EQ(formatAxes(".stl").conventionalUp, Axis::z);
  EXPECT_FALSE(formatAxes(".stl").readerTurnsZUp);
  EXPECT_EQ(formatAxes(".glb").conventionalUp, Axis::y);
  for (const char* turnedByTheLibrary : {".ase", ".md2", ".dxf", ".ifc", ".md5mesh"}) {
    EXPECT_TRUE(formatAxes(turnedByTheLibrary).readerTurnsZUp) << turnedByTheLibrary;
  }
}

}  // namespace
