// The material list beside a converted scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace convert {

struct MaterialEntry {
  std::string name;       // at most 31 characters, no quote, no white space
  std::string imageFile;  // one word
};

// textures.dat for the entries. The entries of an existing list in the same
// folder (another scene's materials) are kept after ours: the viewer takes
// the first entry of a name, so ours win, and the others still find theirs.
// Lines that are exactly ones this writes are not repeated.
// The entries of a material list as the viewer finds them: a quoted name
// outside a ';' comment, then the image file name as one word.
std::vector<MaterialEntry> materialListEntries(const std::string& text);

std::string materialListText(const std::vector<MaterialEntry>& entries,
                             const std::optional<std::string>& existing);

}  // namespace convert
