#include "scene_details.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "formats/scene_record.h"

namespace convert {
namespace {

// The text from start up to end (both within text). Searches look at the
// window's bytes only, so that a file of many parts is read in one pass.
struct Window {
  const std::string& text;
  size_t start;
  size_t end;

  std::string_view view() const { return std::string_view(text).substr(start, end - start); }
  size_t find(const std::string& what, size_t from) const {
    if (from < start || from > end) return std::string::npos;
    const size_t at = view().find(what, from - start);
    return at == std::string_view::npos ? std::string::npos : start + at;
  }
  size_t rfind(const std::string& what) const {
    const size_t at = view().rfind(what);
    return at == std::string_view::npos ? std::string::npos : start + at;
  }
};

// The text between the first two quotes from `from`, within the window, on
// one line; nothing when it is not there.
std::optional<std::string> quotedAfter(const Window& window, size_t from) {
  size_t at = from;
  while (at < window.end && (window.text[at] == ' ' || window.text[at] == '\t')) ++at;
  if (at >= window.end || window.text[at] != '"') return std::nullopt;
  const size_t close = window.view().find_first_of("\"\n", at + 1 - window.start);
  if (close == std::string_view::npos || window.view()[close] != '"') return std::nullopt;
  return std::string(window.view().substr(at + 1 - window.start, close - (at + 1 - window.start)));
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

// The finite number that starts at `at`, within the window; `after` is
// where it ends.
std::optional<double> numberAt(const Window& window, size_t at, size_t& after) {
  const std::string_view rest = window.view().substr(at - window.start);
  double value = 0.0;
  const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  after = at + static_cast<size_t>(stop - rest.data());
  return value;
}

std::optional<double> numberAfter(const Window& window, const std::string& label) {
  const size_t at = window.find(label, window.start);
  if (at == std::string::npos) return std::nullopt;
  size_t after;
  return numberAt(window, at + label.size(), after);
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
  size_t after;
  const std::optional<double> lens = numberAt(window, at + 1, after);
  if (!lens || !(*lens > 0.0) || window.view().substr(after - window.start, 3) != "mm)") {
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
