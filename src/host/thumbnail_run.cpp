/*
 * Turns the options of a thumbnail request into those of a headless run of one scene, refusing
 * arguments that would clash with it.
 */
#include "host/thumbnail_run.h"

#include "host/dos_lookup.h"
#include "host/scene_folder.h"

namespace host {

const char kThumbnailKeyScript[] = "type \"ab3\"\n";

bool prepareThumbnailRun(HostOptions& options, std::string& error) {
  if (options.positional.size() != 1) {
    error = options.positional.empty()
                ? "--thumbnail needs a scene file"
                : "--thumbnail takes the scene file alone, with no shading or angles";
    return false;
  }
  if (!options.keysFile.empty()) {
    error = "--thumbnail types its own keys and takes no --keys";
    return false;
  }
  options.headless = true;
  options.inSceneFolder = true;
  // A file manager runs several at once, each for one frame.
  if (options.threads == 0) options.threads = 1;
  // Comes before the search for textures.dat, which looks in the dosFolder set here.
  enterSceneFolder(options);
  const bool textures = findDosPath(inDosFolder(options.dosFolder, "textures.dat")).has_value();
  // Added after the check for a single argument, so it lands right behind the scene.
  options.positional.push_back(textures ? "9" : "5");
  return true;
}

}  // namespace host
