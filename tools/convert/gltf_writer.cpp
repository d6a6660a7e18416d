/*
 * Turns an exported scene into a tinygltf model in memory, serialises it to a string and hands
 * that to the staged output. One GltfBuilder serves one scene: materials and their images go in
 * first, then a node for each object, light and camera, whose index joins the scene's root list.
 * All binary data, PNG images included, shares a single buffer: addView appends bytes to it and
 * addAccessor says how a view is to be read. Parts refer to each other by their index in the
 * model's lists, so the order of appending matters.
 */
#include "gltf_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "convert_error.h"
#include "export_scene.h"
#include "export_textures.h"
#include "staged_output.h"

namespace convert {
namespace {

// glTF takes these codes from OpenGL's enumerations and they go into the file as they stand, so
// the values are fixed by the format.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kTriangles = 4;
constexpr int kNearest = 9728;
constexpr int kClampToEdge = 33071;

struct Axes {
  double x, y, z;
};

Axes axes(const Vector3& v) { return {v.x, v.y, v.z}; }
// The order of the operands sets the sign: x cross y gives +z, y cross x gives -z. cameraNode
// relies on this for a right-handed set of axes.
Axes cross(const Axes& a, const Axes& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector of length zero comes back unchanged instead of being divided by zero.
Axes normalised(const Axes& a) {
  const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return length > 0.0 ? Axes{a.x / length, a.y / length, a.z / length} : a;
}

// The rotation whose matrix has the columns right, up and back, as a unit
// quaternion (x, y, z, w).
std::vector<double> quaternion(const Axes& right, const Axes& up, const Axes& back) {
  // Named by row, then column: m10 is the y part of the right axis.
  const double m00 = right.x, m01 = up.x, m02 = back.x;
  const double m10 = right.y, m11 = up.y, m12 = back.y;
  const double m20 = right.z, m21 = up.z, m22 = back.z;
  double x, y, z, w;
  const double trace = m00 + m11 + m22;
  // Each branch takes a square root for one component and divides by s, which is four times that
  // component, to get the other three. The branches pick a component that is not near zero, so the
  // division stays stable. With no rotation the trace is 3, s is 4, w is 1 and the rest are 0.
  if (trace > 0.0) {
    const double s = 2.0 * std::sqrt(trace + 1.0);
    w = 0.25 * s;
    x = (m21 - m12) / s;
    y = (m02 - m20) / s;
    z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x lands here: m00 is 1, m11 and m22 are -1, the trace is -1, s is 4, so x
    // is 1 and w is 0.
    const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
    w = (m21 - m12) / s;
    x = 0.25 * s;
    y = (m01 + m10) / s;
    z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
    w = (m02 - m20) / s;
    x = (m01 + m10) / s;
    y = 0.25 * s;
    z = (m12 + m21) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
    w = (m10 - m01) / s;
    x = (m02 + m20) / s;
    y = (m12 + m21) / s;
    z = 0.25 * s;
  }
  // glTF asks for a unit quaternion; this takes out the rounding left by axes that are not exactly
  // perpendicular or of length one.
  const double length = std::sqrt(x * x + y * y + z * z + w * w);
  return {x / length, y / length, z / length, w / length};
}

class GltfBuilder {
 public:
  GltfBuilder(const ExportScene& scene, const StagedOutput& output)
      : scene_(scene), output_(output) {}

  // Materials come first and in scene order, so that a material's index in the model equals its
  // index in the scene, which is what ExportGroup's material field is written out as.
  tinygltf::Model build() {
    model_.asset.version = "2.0";
    model_.asset.generator = "trovak-convert";
    // The shared buffer must exist before the first material is added, because a texture's PNG is
    // appended to it through bytes().
    model_.buffers.emplace_back();
    tinygltf::Scene root;
    for (const ExportMaterial& material : scene_.materials) addMaterial(material);
    for (const ExportObject& object : scene_.objects) root.nodes.push_back(objectNode(object));
    for (const ExportLight& light : scene_.lights) root.nodes.push_back(lightNode(light));
    for (const ExportCamera& camera : scene_.cameras) root.nodes.push_back(cameraNode(camera));
    model_.scenes.push_back(root);
    model_.defaultScene = 0;
    // Moves the model out, so build() can be called only once on a builder.
    return std::move(model_);
  }

 private:
  std::vector<unsigned char>& bytes() { return model_.buffers[0].data; }

  // A buffer view of the bytes, starting on a four-byte boundary; target 0
  // (an image's) is not written.
  int addView(const void* data, size_t size, int target) {
    while (bytes().size() % 4 != 0) bytes().push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // The offset is taken after the padding and before the insertion: with 10 bytes held, two
    // zeros are added and the view starts at 12. The length leaves the padding out.
    view.byteOffset = bytes().size();
    view.byteLength = size;
    view.target = target;
    const unsigned char* from = static_cast<const unsigned char*>(data);
    bytes().insert(bytes().end(), from, from + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  // count is in elements, not numbers or bytes: four positions are a count of 4 over 48 bytes. No
  // byte offset is set, so an accessor starts where its view does.
  int addAccessor(int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

  // Splits the group's vertices into one packed array for each attribute, each with its own view
  // and accessor, then adds the indices. The arrays must stay in step, as one index picks the same
  // vertex from all of them.
  tinygltf::Primitive primitive(const ExportGroup& group) {
    std::vector<float> positions, normals, mapping;
    // Starting from the infinities lets the first vertex set both bounds.
    std::vector<double> low(3, HUGE_VAL), high(3, -HUGE_VAL);
    for (const ExportVertex& vertex : group.vertices) {
      const float p[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
      for (int i = 0; i < 3; ++i) {
        positions.push_back(p[i]);
        low[i] = std::min(low[i], double{p[i]});
        high[i] = std::max(high[i], double{p[i]});
      }
      normals.insert(normals.end(), {vertex.normal.x, vertex.normal.y, vertex.normal.z});
      // glTF counts t down from the image's top row.
      if (group.mapped) mapping.insert(mapping.end(), {vertex.u, 1.0f - vertex.v});
    }
    tinygltf::Primitive out;
    out.mode = kTriangles;
    out.material = static_cast<int>(group.material);
    const size_t count = group.vertices.size();
    const int position =
        addAccessor(addView(positions.data(), positions.size() * sizeof(float), kArrayBuffer),
                    kFloat, TINYGLTF_TYPE_VEC3, count);
    // glTF requires the bounds on POSITION. They are taken from the same floats that are stored,
    // so they match the data exactly.
    model_.accessors[position].minValues = low;
    model_.accessors[position].maxValues = high;
    out.attributes["POSITION"] = position;
    out.attributes["NORMAL"] =
        addAccessor(addView(normals.data(), normals.size() * sizeof(float), kArrayBuffer), kFloat,
                    TINYGLTF_TYPE_VEC3, count);
    if (group.mapped) {
      out.attributes["TEXCOORD_0"] =
          addAccessor(addView(mapping.data(), mapping.size() * sizeof(float), kArrayBuffer), kFloat,
                      TINYGLTF_TYPE_VEC2, count);
    }
    // The accessor counts single indices, three to a face: 12 faces give 36.
    const size_t corners = group.faces.size() * 3;
    // With 65535 vertices the highest index is 65534, which still fits 16 bits and keeps clear of
    // 65535, the primitive restart value that glTF forbids as an index. One vertex more and the
    // indices take 32 bits.
    if (count <= 65535) {
      std::vector<uint16_t> indices;
      for (const auto& face : group.faces) {
        for (uint32_t corner : face) indices.push_back(static_cast<uint16_t>(corner));
      }
      out.indices = addAccessor(addView(indices.data(), indices.size() * 2, kElementArrayBuffer),
                                kUnsignedShort, TINYGLTF_TYPE_SCALAR, corners);
    } else {
      std::vector<uint32_t> indices;
      for (const auto& face : group.faces) indices.insert(indices.end(), face.begin(), face.end());
      out.indices = addAccessor(addView(indices.data(), indices.size() * 4, kElementArrayBuffer),
                                kUnsignedInt, TINYGLTF_TYPE_SCALAR, corners);
    }
    return out;
  }

  // An object without groups still gets its node, but no mesh, as a glTF mesh must have at least
  // one primitive.
  int objectNode(const ExportObject& object) {
    tinygltf::Node node;
    node.name = object.name;
    if (!object.groups.empty()) {
      tinygltf::Mesh mesh;
      mesh.name = object.name;
      for (const ExportGroup& group : object.groups) mesh.primitives.push_back(primitive(group));
      model_.meshes.push_back(mesh);
      node.mesh = static_cast<int>(model_.meshes.size() - 1);
    }
    model_.nodes.push_back(node);
    return static_cast<int>(model_.nodes.size() - 1);
  }

  // The viewer lights its faces by their colour alone: no metal, fully
  // rough.
  void addMaterial(const ExportMaterial& source) {
    tinygltf::Material material;
    material.name = source.name;
    material.pbrMetallicRoughness.baseColorFactor = {source.colour.red, source.colour.green,
                                                     source.colour.blue, 1.0};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 1.0;
    // Left alone, the texture index keeps tinygltf's default, which means no texture. When there
    // is one, glTF multiplies it by the base colour set above.
    if (source.texture != nullptr) {
      material.pbrMetallicRoughness.baseColorTexture.index = textureFor(source);
    }
    model_.materials.push_back(material);
  }

  // Each image once; the viewer neither filters nor repeats its textures.
  int textureFor(const ExportMaterial& material) {
    // Images are told apart by address, not content: materials pointing to the same TextureImage
    // share one entry, which keeps the imageStem of the first of them.
    const auto known = textures_.find(material.texture);
    if (known != textures_.end()) return known->second;
    // Made with the first texture, so a scene without textures has no sampler; every texture then
    // refers to it as sampler 0.
    if (model_.samplers.empty()) {
      tinygltf::Sampler sampler;
      sampler.magFilter = kNearest;
      sampler.minFilter = kNearest;
      sampler.wrapS = kClampToEdge;
      sampler.wrapT = kClampToEdge;
      model_.samplers.push_back(sampler);
    }
    const std::vector<uint8_t> png =
        texturePng(*material.texture, output_, material.imageStem + ".png");
    tinygltf::Image image;
    image.name = material.imageStem;
    image.mimeType = "image/png";
    image.bufferView = addView(png.data(), png.size(), 0);
    model_.images.push_back(image);
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model_.images.size() - 1);
    model_.textures.push_back(texture);
    const int index = static_cast<int>(model_.textures.size() - 1);
    textures_[material.texture] = index;
    return index;
  }

  int lightNode(const ExportLight& source) {
    tinygltf::Light light;
    light.name = source.name;
    light.type = "point";
    light.color = {source.colour.red, source.colour.green, source.colour.blue};
    // A glTF point light falls off with the square of the distance; the
    // viewer's lights do not. Its intensity lights the scene's centre as
    // the viewer's light does everywhere.
    const double x = double{source.position.x} - scene_.centre.x;
    const double y = double{source.position.y} - scene_.centre.y;
    const double z = double{source.position.z} - scene_.centre.z;
    // A light at (3, 4, 0) from the centre gets 25, which the square of its distance, 5, brings
    // back to 1 there. Lights nearer than one unit are held at 1.
    light.intensity = std::max(1.0, x * x + y * y + z * z);
    model_.lights.push_back(light);
    tinygltf::Node node;
    node.name = source.name;
    node.translation = {source.position.x, source.position.y, source.position.z};
    tinygltf::Value::Object reference;
    reference["light"] = tinygltf::Value(static_cast<int>(model_.lights.size() - 1));
    // The node carries only the light's index; the light itself is in the model's list.
    node.extensions["KHR_lights_punctual"] = tinygltf::Value(reference);
    model_.nodes.push_back(node);
    return static_cast<int>(model_.nodes.size() - 1);
  }

  // A glTF camera looks along its node's -z with its up on the node's y.
  int cameraNode(const ExportCamera& source) {
    tinygltf::Camera camera;
    camera.name = source.name;
    camera.type = "perspective";
    camera.perspective.aspectRatio = source.aspect;
    // The source gives half the horizontal angle, glTF wants the whole vertical one in radians.
    // Half an angle of 45 degrees at aspect 2 has tangent 1, halved to 0.5, which makes about 53.1
    // degrees.
    camera.perspective.yfov = 2.0 * std::atan(std::tan(source.halfWidthAngle) / source.aspect);
    camera.perspective.znear = source.nearPlane;
    camera.perspective.zfar = source.farPlane;
    model_.cameras.push_back(camera);
    const Axes forward = normalised(axes(source.forward));
    const Axes right = normalised(cross(forward, axes(source.up)));
    // The source's up need not be perpendicular to forward, so it only serves to find right, and
    // the true up is built from the other two. Forward (0, 0, -1) with up (0, 1, 0) gives right
    // (1, 0, 0) and the same up, hence no rotation.
    const Axes up = cross(right, forward);
    tinygltf::Node node;
    node.name = source.name;
    node.camera = static_cast<int>(model_.cameras.size() - 1);
    node.translation = {source.eye.x, source.eye.y, source.eye.z};
    node.rotation = quaternion(right, up, {-forward.x, -forward.y, -forward.z});
    model_.nodes.push_back(node);
    return static_cast<int>(model_.nodes.size() - 1);
  }

  // Both are held by reference and must outlive the builder.
  const ExportScene& scene_;
  const StagedOutput& output_;
  tinygltf::Model model_;
  std::map<const TextureImage*, int> textures_;
};

}  // namespace

void writeGltf(const ExportScene& scene, bool binary, const std::string& outputPath,
               StagedOutput& output) {
  tinygltf::Model model = GltfBuilder(scene, output).build();
  // The whole file is built in memory, so a failing writer throws before anything is passed to the
  // output under its name. The two flags ask for indented text or for GLB, never both.
  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, stream, !binary, binary)) {
    throw ConvertError("cannot write " + outputPath + ": the glTF writer failed");
  }
  output.write(nameOf(outputPath), stream.str());
}

}  // namespace convert
