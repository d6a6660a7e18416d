#include "materials_file.h"

#include <set>

namespace convert {
namespace {

constexpr const char* kHeader = "; Material list written by trovak-convert: \"material\" image file";

}  // namespace

std::string materialListText(const std::vector<MaterialEntry>& entries,
                             const std::optional<std::string>& existing) {
  std::set<std::string> ours = {kHeader};
  std::string text = std::string(kHeader) + "\n";
  for (const MaterialEntry& entry : entries) {
    const std::string line = "\"" + entry.name + "\" " + entry.imageFile;
    ours.insert(line);
    text += line + "\n";
  }
  if (!existing) return text;
  size_t start = 0;
  while (start < existing->size()) {
    size_t end = existing->find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = existing->size();
    std::string line = existing->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (ours.count(line) == 0) text += line + "\n";
    start = end + 1;
  }
  return text;
}

}  // namespace convert
