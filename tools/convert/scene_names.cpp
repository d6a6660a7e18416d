/*
 * Turns names into single printable words and keeps them distinct by numbering repeats within a
 * length limit.
 */
#include "scene_names.h"

namespace convert {

std::string cleanName(const std::string& name) {
  std::string clean;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
    clean.push_back(byte > ' ' && byte < 127 && c != '"' ? c : '_');
  }
  return clean;
}

std::string UniqueNames::add(const std::string& wanted, const std::string& fallback) {
  std::string base = cleanName(wanted);
  if (base.empty()) base = fallback;
  if (base.size() > maxLength_) base.resize(maxLength_);
  std::string name = base;
  // The base is shortened to make room for the number: with a limit of 10, a second "LongObject"
  // becomes "LongObje_2".
  for (int number = 2; taken_.count(name) != 0; ++number) {
    std::string suffix = "_";
    suffix += std::to_string(number);
    name = base.substr(0, maxLength_ > suffix.size() ? maxLength_ - suffix.size() : 0) + suffix;
  }
  taken_.insert(name);
  return name;
}

}  // namespace convert
