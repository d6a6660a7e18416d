#include "export_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "convert_error.h"
#include "formats/materials.h"
#include "material_colour.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene_details.h"
#include "scene_names.h"
#include "staged_output.h"

namespace convert {
namespace {

// The lens the viewer's fixed projection has on a 36 mm film frame: it
// shows 160 pixels either side of the centre at the projection scale 256.
constexpr double kViewerHalfWidthAngle = 0.5585993153435624;  // atan(160 / 256)
constexpr double kFilmHalfWidth = 18.0;                       // millimetres

// The viewer's world is the scene file's (X, Z, Y). Either axis convention is
// a turn of the file's own axes, so that faces keep their winding.
Vector3 toFormat(const Vector3& world, UpAxis up) {
  if (up == UpAxis::z) return {world.x, world.z, world.y};
  return {world.x, world.y, -world.z};
}

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 upOf(UpAxis up) { return up == UpAxis::z ? Vector3{0, 0, 1} : Vector3{0, 1, 0}; }

double dot(const Vector3& a, const Vector3& b) {
  return double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z;
}

Vector3 scaled(const Vector3& v, double s) {
  return {static_cast<float>(v.x * s), static_cast<float>(v.y * s), static_cast<float>(v.z * s)};
}

Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Of unit length; `otherwise` where v has none.
Vector3 unit(const Vector3& v, const Vector3& otherwise) {
  const double length = std::sqrt(dot(v, v));
  if (!(length > 1e-20) || !std::isfinite(length)) return otherwise;
  return scaled(v, 1.0 / length);
}

// The unit vector from one point to another, in double so that two finite
// floats far apart give a finite direction; `otherwise` where they meet.
Vector3 towards(const Vector3& from, const Vector3& to, const Vector3& otherwise) {
  const double x = double{to.x} - from.x, y = double{to.y} - from.y, z = double{to.z} - from.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0) || !std::isfinite(length)) return otherwise;
  return {static_cast<float>(x / length), static_cast<float>(y / length),
          static_cast<float>(z / length)};
}

// Names kept as the file gives them, printable ASCII, each once among the
// nodes of the scene (formats bind lights and cameras to nodes by name) and
// once among its materials.
std::string printable(const std::string& name) {
  std::string out;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    out.push_back(byte >= ' ' && byte < 127 ? c : '_');
  }
  return out;
}

class DistinctNames {
 public:
  std::string add(const std::string& wanted, const std::string& fallback) {
    std::string base = printable(wanted);
    if (base.empty()) base = fallback;
    std::string name = base;
    for (int number = 2; !taken_.insert(name).second; ++number) {
      name = base + "_" + std::to_string(number);
    }
    return name;
  }

 private:
  std::set<std::string> taken_;
};

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

class Builder {
 public:
  Builder(const Scene& scene, const SceneDetails& details, UpAxis up)
      : scene_(scene), details_(details) {
    out_.up = up;
  }

  ExportScene build() {
    for (size_t k = 0; k < scene_.objects.size(); ++k) addObject(k);
    findCentre();
    for (size_t k = 0; k < scene_.lights.size(); ++k) addLight(k);
    for (size_t k = 0; k < scene_.cameras.size(); ++k) addCamera(k);
    return std::move(out_);
  }

 private:
  template <typename T>
  static const T* at(const std::vector<T>& items, size_t k) {
    return k < items.size() ? &items[k] : nullptr;
  }

  void addObject(size_t k) {
    const MeshObject& object = *scene_.objects[k];
    const std::string* fileName = at(details_.objectNames, k);
    ExportObject exported;
    exported.name = names_.add(fileName ? *fileName : "", "Object" + std::to_string(k + 1));
    const std::string what = "object " + quotedName(exported.name);
    // The first vertex with a number that is not finite, in the list's order.
    const std::vector<uint32_t>* unmapped = at(details_.nonFiniteMappings, k);
    size_t nextUnmapped = 0;
    for (size_t i = 0; i < object.vertices.size(); ++i) {
      const char* fault = nullptr;
      if (!finite(object.vertices[i].local)) {
        fault = "a coordinate is not a finite number";
      } else if (unmapped && nextUnmapped < unmapped->size() && (*unmapped)[nextUnmapped] == i) {
        fault = "a mapping coordinate is not a finite number";
      } else if (!finite(object.vertices[i].normal)) {
        fault = "its normal is not a finite number";
      }
      if (fault != nullptr) {
        throw ConvertError(what + ", vertex " + std::to_string(i) + ": " + fault);
      }
      while (unmapped && nextUnmapped < unmapped->size() && (*unmapped)[nextUnmapped] <= i) {
        ++nextUnmapped;
      }
    }
    const std::vector<std::string>* materials = at(details_.faceMaterials, k);
    // The faces of each material, in face order.
    std::map<uint32_t, std::vector<const Face*>> groups;
    for (size_t f = 0; f < object.faces.size(); ++f) {
      const std::string* name = materials && f < materials->size() ? &(*materials)[f] : nullptr;
      groups[materialFor(name ? *name : "", object.faces[f].texture)].push_back(&object.faces[f]);
    }
    for (const auto& [material, faces] : groups) {
      exported.groups.push_back(group(object, material, faces));
    }
    out_.objects.push_back(std::move(exported));
  }

  ExportGroup group(const MeshObject& object, uint32_t material,
                    const std::vector<const Face*>& faces) {
    ExportGroup out;
    out.material = material;
    out.mapped = out_.materials[material].texture != nullptr;
    std::vector<int64_t> local(object.vertices.size(), -1);
    for (const Face* face : faces) {
      for (const uint16_t corner : {face->vertexA, face->vertexB, face->vertexC}) local[corner] = 0;
    }
    const Vector3 up = upOf(out_.up);
    for (size_t i = 0; i < object.vertices.size(); ++i) {
      if (local[i] < 0) continue;
      local[i] = static_cast<int64_t>(out.vertices.size());
      const ScenePoint& vertex = object.vertices[i];
      ExportVertex exported;
      exported.position = toFormat(vertex.local, out_.up);
      // A vertex only on faces without a normal has none: any unit vector.
      exported.normal = unit(toFormat(vertex.normal, out_.up), up);
      if (out.mapped) {
        // The 16.16 coordinates the viewer draws with.
        exported.u = static_cast<float>(vertex.texU / 65536.0);
        exported.v = static_cast<float>(vertex.texV / 65536.0);
      }
      out.vertices.push_back(exported);
    }
    for (const Face* face : faces) {
      out.faces.push_back({static_cast<uint32_t>(local[face->vertexA]),
                           static_cast<uint32_t>(local[face->vertexB]),
                           static_cast<uint32_t>(local[face->vertexC])});
    }
    return out;
  }

  // A material of the name the face gives; a texture only where the viewer
  // drew the face with it.
  uint32_t materialFor(const std::string& name, const TextureImage* texture) {
    if (texture != nullptr &&
        (texture->header.width == 0 || texture->header.height == 0 ||
         texture->pixels.size() < size_t{texture->header.width} * texture->header.height)) {
      texture = nullptr;
    }
    const auto key = std::make_pair(name, texture);
    const auto known = materialIndex_.find(key);
    if (known != materialIndex_.end()) return known->second;
    ExportMaterial material;
    // A name the file gives twice (with an image and without) is two materials.
    material.name = materialNames_.add(name, "Untextured");
    material.texture = texture;
    if (const std::optional<Colour> spelled = spelledColour(name)) {
      material.colour = *spelled;
    } else if (texture != nullptr) {
      material.colour = Colour{1.0, 1.0, 1.0};
    } else {
      material.colour = Colour{0.8, 0.8, 0.8};
    }
    if (texture != nullptr) material.imageStem = imageStemOf(texture);
    const uint32_t index = static_cast<uint32_t>(out_.materials.size());
    out_.materials.push_back(material);
    materialIndex_[key] = index;
    return index;
  }

  static std::string imageStemOf(const TextureImage* texture) {
    if (MaterialTable != nullptr) {
      for (const auto& entry : MaterialTable->entries) {
        if (entry->image != texture) continue;
        const std::string file = nameOf(entry->fileName);
        return cleanName(file.substr(0, file.find_last_of('.')));
      }
    }
    return "texture";
  }

  void findCentre() {
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const ExportObject& object : out_.objects) {
      for (const ExportGroup& group : object.groups) {
        for (const ExportVertex& vertex : group.vertices) {
          const float p[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
          for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], double{p[i]});
            high[i] = std::max(high[i], double{p[i]});
          }
        }
      }
    }
    if (low[0] > high[0]) return;
    out_.centre = {static_cast<float>(low[0] / 2 + high[0] / 2),
                   static_cast<float>(low[1] / 2 + high[1] / 2),
                   static_cast<float>(low[2] / 2 + high[2] / 2)};
  }

  void addLight(size_t k) {
    const ScenePoint& light = *scene_.lights[k];
    const std::string* fileName = at(details_.lightNames, k);
    ExportLight out;
    out.name = names_.add(fileName ? *fileName : "", "Light" + std::to_string(k + 1));
    if (!finite(light.world)) {
      throw ConvertError("light " + quotedName(out.name) + ": its position is not a finite number");
    }
    out.position = toFormat(light.world, out_.up);
    const std::optional<Colour>* colour = at(details_.lightColours, k);
    out.colour = colour && *colour ? **colour : Colour{1.0, 1.0, 1.0};
    auto level = [](double value) {
      return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 1.0;
    };
    out.colour = {level(out.colour.red), level(out.colour.green), level(out.colour.blue)};
    out_.lights.push_back(out);
  }

  void addCamera(size_t k) {
    const Camera& camera = *scene_.cameras[k];
    const std::string* fileName = at(details_.cameraNames, k);
    ExportCamera out;
    out.name = names_.add(fileName ? *fileName : "", "Camera" + std::to_string(k + 1));
    if (!finite(camera.position->world) || !finite(camera.target->world)) {
      throw ConvertError("camera " + quotedName(out.name) +
                         ": its position or target is not a finite number");
    }
    out.eye = toFormat(camera.position->world, out_.up);
    const Vector3 up = upOf(out_.up);
    // Looking along the format's horizontal "forward" when eye and target meet.
    const Vector3 ahead = out_.up == UpAxis::z ? Vector3{0, 1, 0} : Vector3{0, 0, -1};
    out.forward = towards(out.eye, toFormat(camera.target->world, out_.up), ahead);
    // The viewer keeps the world's up axis up; straight up or down, the
    // picture's top is towards the format's forward.
    out.up = unit(minus(up, scaled(out.forward, dot(up, out.forward))),
                  dot(up, out.forward) > 0 ? scaled(ahead, -1.0) : ahead);
    const std::optional<double>* lens = at(details_.cameraLenses, k);
    out.halfWidthAngle = lens && *lens ? std::atan(kFilmHalfWidth / **lens) : kViewerHalfWidthAngle;
    out.aspect = 320.0 / 200.0;
    // In double: two finite floats can lie further apart than a float holds.
    double farthest = 0.0;
    for (const ExportObject& object : out_.objects) {
      for (const ExportGroup& group : object.groups) {
        for (const ExportVertex& vertex : group.vertices) {
          const Vector3& p = vertex.position;
          farthest = std::max(farthest, std::hypot(double{p.x} - out.eye.x, double{p.y} - out.eye.y,
                                                   double{p.z} - out.eye.z));
        }
      }
    }
    // Formats that keep the planes as floats get the largest one at most.
    out.farPlane = std::clamp(2.0 * farthest, 1.0, double{std::numeric_limits<float>::max()});
    out.nearPlane = out.farPlane * 1e-5;
    out_.cameras.push_back(out);
  }

  const Scene& scene_;
  const SceneDetails& details_;
  ExportScene out_;
  DistinctNames names_;  // of the nodes: objects, lights and cameras
  DistinctNames materialNames_;
  std::map<std::pair<std::string, const TextureImage*>, uint32_t> materialIndex_;
};

}  // namespace

ExportScene exportScene(const Scene& scene, const SceneDetails& details, UpAxis up) {
  return Builder(scene, details, up).build();
}

}  // namespace convert
