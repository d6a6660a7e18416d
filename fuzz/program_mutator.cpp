// fuzz_program's mutator: it knows the input's layout (program_input.h) and
// keeps the scene a text of lines. Byte-level mutation seldom turns a
// coordinate into one that lands tens of thousands of pixels off the screen,
// and breaks the scene's words more often than it makes new ones, so most
// mutations here act on whole numbers and whole lines:
//   - a number of the scene replaced by an edge value, or scaled, negated,
//     nudged; a quoted name replaced by a material of the list or by none;
//   - a line of the scene duplicated, moved, removed, or a typical line of
//     the format put in;
//   - the header and the key bytes changed as values of their own;
// and the rest are libFuzzer's own mutations, of the scene alone or of the
// whole input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "program_input.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Random = std::minstd_rand;

size_t pick(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

// The header and key bytes, and the scene after them.
struct Parts {
  std::vector<uint8_t> head;
  std::string scene;
};

Parts split(const uint8_t* data, size_t size) {
  Parts parts;
  const size_t headerEnd = std::min(size, fuzz::kHeaderBytes);
  size_t keys = headerEnd == fuzz::kHeaderBytes ? data[5] % (fuzz::kMaxKeys + 1) : 0;
  keys = std::min(keys, size - headerEnd);
  parts.head.assign(data, data + headerEnd + keys);
  parts.head.resize(fuzz::kHeaderBytes + keys, 0);
  parts.head[5] = static_cast<uint8_t>(keys);
  parts.scene.assign(reinterpret_cast<const char*>(data) + headerEnd + keys,
                     size - headerEnd - keys);
  return parts;
}

size_t join(const Parts& parts, uint8_t* data, size_t maxSize) {
  const size_t size = parts.head.size() + parts.scene.size();
  if (size > maxSize) return 0;
  std::memcpy(data, parts.head.data(), parts.head.size());
  std::memcpy(data + parts.head.size(), parts.scene.data(), parts.scene.size());
  return size;
}

// Where the numbers of the scene are: [start, end) of each.
std::vector<std::pair<size_t, size_t>> numbers(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> found;
  size_t i = 0;
  auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  while (i < text.size()) {
    size_t start = i;
    size_t j = i;
    if (text[j] == '-' || text[j] == '+') ++j;
    if (!digit(j) && !(text[j] == '.' && digit(j + 1))) {
      ++i;
      continue;
    }
    while (digit(j)) ++j;
    if (j < text.size() && text[j] == '.') {
      ++j;
      while (digit(j)) ++j;
    }
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
      size_t k = j + 1;
      if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
      if (digit(k)) {
        while (digit(k)) ++k;
        j = k;
      }
    }
    found.emplace_back(start, j);
    i = j;
  }
  return found;
}

std::string format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// A new text for a number: an edge value, or the old value changed.
std::string newNumber(Random& random, const std::string& old) {
  static const char* const kEdges[] = {
      "0",     "-0",    "1",      "-1",    "0.5",    "1e-6",  "-1e-6", "1e-30", "1e-45",
      "16383", "16384", "-16384", "32767", "32768",  "65535", "65536", "1e6",   "-1e6",
      "1e9",   "-1e9",  "1e30",   "-1e30", "3.4e38", "1e39",  "nan",   "inf",   "-inf",
  };
  const double value = std::strtod(old.c_str(), nullptr);
  switch (pick(random, 6)) {
    case 0:
    case 1:
      return kEdges[pick(random, std::size(kEdges))];
    case 2: {
      static const double kScales[] = {10, 100, 1000, 1e4, 1e6, 1e-3, 1e-6};
      return format(value * kScales[pick(random, std::size(kScales))]);
    }
    case 3:
      return format(-value);
    case 4:
      return format(value + (pick(random, 2) == 0 ? 1.0 : -1.0));
    default:
      // Close to zero from either side: a point just in front of the eye.
      return format((pick(random, 2) == 0 ? 1 : -1) *
                    std::ldexp(1.0, -static_cast<int>(pick(random, 30))));
  }
}

bool mutateNumber(Random& random, std::string& scene) {
  const auto found = numbers(scene);
  if (found.empty()) return false;
  const auto [start, end] = found[pick(random, found.size())];
  scene.replace(start, end - start, newNumber(random, scene.substr(start, end - start)));
  return true;
}

// A quoted name (a material's) becomes one of the material list or one it
// does not hold.
bool mutateName(Random& random, std::string& scene) {
  std::vector<std::pair<size_t, size_t>> quoted;
  for (size_t start = scene.find('"'); start != std::string::npos;) {
    const size_t end = scene.find('"', start + 1);
    if (end == std::string::npos) break;
    quoted.emplace_back(start + 1, end);
    start = scene.find('"', end + 1);
  }
  if (quoted.empty()) return false;
  const auto [start, end] = quoted[pick(random, quoted.size())];
  const size_t choice = pick(random, std::size(fuzz::kMaterials) + 1);
  const char* name = choice < std::size(fuzz::kMaterials) ? fuzz::kMaterials[choice].name : "None";
  scene.replace(start, end - start, name);
  return true;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    result.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return result;
}

// Typical lines of the format, so that a mutation can add what a section needs.
const char* const kLines[] = {
    "Named object: \"Object\"\n",
    "Tri-mesh, Vertices: 3     Faces: 1\n",
    "Mapped\n",
    "Vertex list:\n",
    "Vertex 0:  X: -50.0     Y: 0.0     Z: -50.0\n",
    "Vertex 1:  X: 50.0     Y: 0.0     Z: -50.0     U: 1.0     V: 0.0\n",
    "Vertex 2:  X: 0.0     Y: 0.0     Z: 50.0     U: 0.5     V: 1.0\n",
    "Face list:\n",
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n",
    "Material:\"CHECKER\"\n",
    "Material:\"BRICKS\"\n",
    "Material:\"TINY\"\n",
    "Smoothing:  1\n",
    "Direct light\n",
    "Position:  X: 0.0     Y: -100.0     Z: 0.0\n",
    "Light color: Red=1 Green=1 Blue=1\n",
    "Camera (50mm)\n",
    "Target:  X: 0.0     Y: 0.0     Z: 0.0\n",
    "Bank angle: 0 degrees\n",
};

bool mutateLines(Random& random, std::string& scene) {
  std::vector<std::string> all = lines(scene);
  const size_t count = all.size();
  switch (pick(random, 4)) {
    case 0:  // a line again, somewhere
      if (count == 0) return false;
      all.insert(all.begin() + pick(random, count + 1), all[pick(random, count)]);
      break;
    case 1:  // a line moved
      if (count < 2) return false;
      std::swap(all[pick(random, count)], all[pick(random, count)]);
      break;
    case 2:  // a line removed
      if (count == 0) return false;
      all.erase(all.begin() + pick(random, count));
      break;
    default:  // a typical line put in
      all.insert(all.begin() + pick(random, count + 1), kLines[pick(random, std::size(kLines))]);
      break;
  }
  scene.clear();
  for (const std::string& line : all) scene += line;
  return true;
}

void mutateHead(Random& random, std::vector<uint8_t>& head) {
  const auto byte = [&](size_t limit) { return static_cast<uint8_t>(pick(random, limit)); };
  switch (pick(random, 6)) {
    case 0:
      head[0] = byte(12);  // shading mode
      break;
    case 1:
      head[1] = byte(32);  // screen mode, loop and adapter
      break;
    case 2:
      head[2 + pick(random, 3)] = byte(256);  // an angle
      break;
    case 3:  // a key byte changed
      if (head.size() > fuzz::kHeaderBytes)
        head[fuzz::kHeaderBytes + pick(random, head.size() - fuzz::kHeaderBytes)] = byte(256);
      break;
    case 4:  // a key byte added
      if (head.size() < fuzz::kHeaderBytes + fuzz::kMaxKeys) {
        head.insert(
            head.begin() + fuzz::kHeaderBytes + pick(random, head.size() - fuzz::kHeaderBytes + 1),
            byte(256));
      }
      break;
    default:  // a key byte removed
      if (head.size() > fuzz::kHeaderBytes)
        head.erase(head.begin() + fuzz::kHeaderBytes +
                   pick(random, head.size() - fuzz::kHeaderBytes));
      break;
  }
  head[5] = static_cast<uint8_t>(head.size() - fuzz::kHeaderBytes);
}

size_t mutateSceneBytes(Parts& parts, uint8_t* data, size_t maxSize) {
  if (parts.head.size() >= maxSize) return 0;
  std::vector<uint8_t> scene(maxSize - parts.head.size());
  std::memcpy(scene.data(), parts.scene.data(), std::min(parts.scene.size(), scene.size()));
  const size_t size =
      LLVMFuzzerMutate(scene.data(), std::min(parts.scene.size(), scene.size()), scene.size());
  parts.scene.assign(reinterpret_cast<const char*>(scene.data()), size);
  return join(parts, data, maxSize);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  Random random(seed);
  Parts parts = split(data, size);
  size_t result = 0;
  switch (pick(random, 20)) {
    case 0:
    case 1:
      mutateHead(random, parts.head);
      result = join(parts, data, maxSize);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      if (mutateNumber(random, parts.scene)) result = join(parts, data, maxSize);
      break;
    case 7:
      if (mutateName(random, parts.scene)) result = join(parts, data, maxSize);
      break;
    case 8:
    case 9:
    case 10:
    case 11:
      if (mutateLines(random, parts.scene)) result = join(parts, data, maxSize);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      result = mutateSceneBytes(parts, data, maxSize);
      break;
    default:
      break;
  }
  // Whatever could not be done becomes one of libFuzzer's own mutations.
  return result != 0 ? result : LLVMFuzzerMutate(data, size, maxSize);
}
