// The textures of an exported scene as PNG images: the picture the viewer
// shows (rows in file order from the bottom up, so that mapping coordinate
// v = 0 is the image's bottom row; each palette level widened from the
// VGA's 6 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextureImage;

namespace convert {

class StagedOutput;

// The PNG file's bytes; a ConvertError when it cannot be made. The image is
// made in the staging folder under scratchName and removed again.
std::vector<uint8_t> texturePng(const TextureImage& image, const StagedOutput& output,
                                const std::string& scratchName);

}  // namespace convert
