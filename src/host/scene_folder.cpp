#include "host/scene_folder.h"

#include <optional>
#include <string>

#include "host/dos_lookup.h"

namespace host {

void enterSceneFolder(HostOptions& options) {
  if (!options.inSceneFolder || options.positional.empty()) return;
  std::string& scene = options.positional[0];
  // Found as the viewer would find it: the folders of the name may differ
  // in case from those on the disk, and '\' separates them too.
  const std::optional<std::string> path = findDosPath(scene);
  if (!path) return;
  const size_t slash = path->rfind('/');
  if (slash == std::string::npos) return;  // already in the current folder
  options.dosFolder = slash == 0 ? "/" : path->substr(0, slash);
  scene.erase(0, scene.find_last_of("/\\") + 1);
}

}  // namespace host
