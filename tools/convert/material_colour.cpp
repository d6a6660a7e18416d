/*
 * Reads a colour out of a material name by moving one cursor through four letter-and-number
 * fields: each starts where the last one stopped, and leftover text rejects the name.
 */
#include "material_colour.h"

namespace convert {
namespace {

// A letter then 1 to 3 digits of a value up to 255; false otherwise.
bool channel(const std::string& name, size_t& at, char letter, int& value) {
  if (at >= name.size() || (name[at] != letter && name[at] != letter - 'a' + 'A')) return false;
  ++at;
  const size_t first = at;
  value = 0;
  // A fourth digit stays unread, so "r1330g1b1a0" fails where 'g' is expected.
  while (at < name.size() && at - first < 3 && name[at] >= '0' && name[at] <= '9') {
    value = value * 10 + (name[at++] - '0');
  }
  return at > first && value <= 255;
}

}  // namespace

std::optional<Colour> spelledColour(const std::string& name) {
  size_t at = 0;
  int red, green, blue, alpha;
  if (!channel(name, at, 'r', red) || !channel(name, at, 'g', green) ||
      !channel(name, at, 'b', blue) || !channel(name, at, 'a', alpha) || at != name.size()) {
    return std::nullopt;
  }
  return Colour{red / 255.0, green / 255.0, blue / 255.0};
}

}  // namespace convert
