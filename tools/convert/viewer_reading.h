// A scene file read by the viewer's own reader, exactly as the viewer reads
// it: through the emulated PC with a ConvertHost, with textures.dat from the
// scene's folder when one is there (the viewer's shading mode 9) and without
// materials otherwise (mode 5).
#pragma once

#include <string>
#include <vector>

#include "convert_host.h"
#include "formats/scene_record.h"
#include "scene_details.h"

struct Scene;

namespace convert {

class ViewerReading {
 public:
  // A ConvertError with the reader's own message when it ends the program.
  explicit ViewerReading(const std::string& path);
  ViewerReading(const ViewerReading&) = delete;
  ViewerReading& operator=(const ViewerReading&) = delete;

  const Scene& scene() const;
  // The reader's messages that tell of something left out or changed: a
  // material not found, an image not loaded, faces skipped.
  std::vector<std::string> warnings() const;
  // The names, material names, light colours and lenses the file gives.
  const SceneDetails& details() const { return details_; }

 private:
  // Releases what the reader built, also when reading fails.
  struct SceneModelRelease {
    SceneModelRelease() = default;
    SceneModelRelease(const SceneModelRelease&) = delete;
    SceneModelRelease& operator=(const SceneModelRelease&) = delete;
    ~SceneModelRelease();
  };

  ConvertHost host_;
  InstalledHost installed_;
  SceneModelRelease release_;
  SceneDetails details_;
};

}  // namespace convert
