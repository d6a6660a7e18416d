#include "scene_details.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "formats/scene_record.h"

namespace convert {
namespace {

// The text from start up to end (both within text).
struct Window {
  const std::string& text;
  size_t start;
  size_t end;

  size_t find(const std::string& what, size_t from) const {
    const size_t at = text.find(what, from);
    return at == std::string::npos || at + what.size() > end ? std::string::npos : at;
  }
  size_t rfind(const std::string& what) const {
    if (end < start + what.size()) return std::string::npos;
    const size_t at = text.rfind(what, end - what.size());
    return at == std::string::npos || at < start ? std::string::npos : at;
  }
};

// The text between the first two quotes from `from`, within the window, on
// one line; nothing when it is not there.
std::optional<std::string> quotedAfter(const Window& window, size_t from) {
  size_t at = from;
  while (at < window.end && (window.text[at] == ' ' || window.text[at] == '\t')) ++at;
  if (at >= window.end || window.text[at] != '"') return std::nullopt;
  const size_t close = window.text.find_first_of("\"\n", at + 1);
  if (close == std::string::npos || close >= window.end || window.text[close] != '"') {
    return std::nullopt;
  }
  return window.text.substr(at + 1, close - at - 1);
}

// The last "Named object:" before the part's keyword.
std::string nameIn(const Window& window) {
  static const std::string label = "Named object:";
  const size_t at = window.rfind(label);
  if (at == std::string::npos) return "";
  return quotedAfter(window, at + label.size()).value_or("");
}

std::optional<std::string> materialIn(const Window& window) {
  static const std::string label = "Material:";
  const size_t at = window.find(label, window.start);
  if (at == std::string::npos) return std::nullopt;
  return quotedAfter(window, at + label.size());
}

std::optional<double> numberAfter(const Window& window, const std::string& label) {
  const size_t at = window.find(label, window.start);
  if (at == std::string::npos) return std::nullopt;
  const char* begin = window.text.c_str() + at + label.size();
  char* stop = nullptr;
  const double value = std::strtod(begin, &stop);
  if (stop == begin || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "Light color: Red=1 Green=1 Blue=1" after the light's position.
std::optional<Colour> lightColourIn(const Window& window) {
  const size_t line = window.find("Light color:", window.start);
  if (line == std::string::npos) return std::nullopt;
  const Window rest{window.text, line, window.end};
  const std::optional<double> red = numberAfter(rest, "Red=");
  const std::optional<double> green = numberAfter(rest, "Green=");
  const std::optional<double> blue = numberAfter(rest, "Blue=");
  if (!red || !green || !blue) return std::nullopt;
  return Colour{*red, *green, *blue};
}

// "Camera (50.000004mm)": the lens right after the keyword.
std::optional<double> lensIn(const Window& window) {
  size_t at = window.start;
  while (at < window.end && (window.text[at] == ' ' || window.text[at] == '\t')) ++at;
  if (at >= window.end || window.text[at] != '(') return std::nullopt;
  const char* begin = window.text.c_str() + at + 1;
  char* stop = nullptr;
  const double lens = std::strtod(begin, &stop);
  if (stop == begin || std::strncmp(stop, "mm)", 3) != 0 || !(lens > 0.0) || !std::isfinite(lens)) {
    return std::nullopt;
  }
  return lens;
}

}  // namespace

SceneDetails sceneDetails(const std::string& text, const SceneRecord& record) {
  SceneDetails details;
  auto bounded = [&text](uint64_t offset) {
    return static_cast<size_t>(std::min<uint64_t>(offset, text.size()));
  };
  size_t previousEnd = 0;
  for (size_t k = 0; k < record.parts.size(); ++k) {
    const SceneRecord::Part& part = record.parts[k];
    const size_t start = bounded(part.start);
    const size_t end = bounded(part.end);
    // What follows the part up to the next one's keyword.
    const size_t next =
        k + 1 < record.parts.size() ? bounded(record.parts[k + 1].start) : text.size();
    const std::string name = nameIn(Window{text, previousEnd, start});
    switch (part.kind) {
      case SceneRecord::Kind::object: {
        details.objectNames.push_back(name);
        details.nonFiniteMappings.push_back(part.nonFiniteMappings);
        std::vector<std::string>& materials = details.faceMaterials.emplace_back();
        for (size_t f = 0; f < part.faceLines.size(); ++f) {
          if (!part.faceLines[f].added) continue;
          const size_t lineEnd = bounded(part.faceLines[f].end);
          const size_t nextLine =
              f + 1 < part.faceLines.size() ? bounded(part.faceLines[f + 1].end) : next;
          materials.push_back(materialIn(Window{text, lineEnd, nextLine}).value_or(""));
        }
        break;
      }
      case SceneRecord::Kind::light:
        details.lightNames.push_back(name);
        details.lightColours.push_back(lightColourIn(Window{text, end, next}));
        break;
      case SceneRecord::Kind::camera:
        details.cameraNames.push_back(name);
        details.cameraLenses.push_back(lensIn(Window{text, start, end}));
        break;
    }
    previousEnd = end;
  }
  return details;
}

}  // namespace convert
