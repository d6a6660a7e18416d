/*
 * Reads and writes lists that pair a quoted material name with an image file. materialListEntries
 * scans character by character and ignores line structure except to end a comment, while
 * materialListText compares and copies whole lines. New entries go first, followed by the lines of
 * an existing list that differ from them.
 */
#include "materials_file.h"

#include <cctype>
#include <set>

namespace convert {
namespace {

// The leading ';' makes the reader skip this line, including the quoted word in it.
constexpr const char* kHeader =
    "; Material list written by trovak-convert: \"material\" image file";

}  // namespace

std::vector<MaterialEntry> materialListEntries(const std::string& text) {
  std::vector<MaterialEntry> entries;
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at++];
    if (c == ';') {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
    } else if (c == '"') {
      // A quote that is never closed ends the scan, and the entries found so far are kept.
      const size_t close = text.find('"', at);
      if (close == std::string::npos) break;
      MaterialEntry entry{text.substr(at, close - at), ""};
      // The white space skipped next may include line breaks, so the image name can stand on a
      // later line. At the end of the text it stays empty.
      at = close + 1;
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) {
        entry.imageFile.push_back(text[at++]);
      }
      entries.push_back(entry);
    }
  }
  return entries;
}

std::string materialListText(const std::vector<MaterialEntry>& entries,
                             const std::optional<std::string>& existing) {
  // Holding the header too keeps it from piling up when a list written earlier is merged again.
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
    // Lines ending in CR LF thus compare equal to ours, and those kept are written with LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (ours.count(line) == 0) text += line + "\n";
    start = end + 1;
  }
  return text;
}

}  // namespace convert
