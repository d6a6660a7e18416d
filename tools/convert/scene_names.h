// Names as the scene file can carry them. The viewer scans the file word by
// word, so a name with a space in it could put a keyword ("Camera", "Face")
// where a search would take it; quotes would end the name early. Names keep
// their printable characters, with '_' for the others.
#pragma once

#include <set>
#include <string>

namespace convert {

// Each name once: a name met again gets a number after it.
class UniqueNames {
 public:
  // maxLength counts the whole name, the number included.
  explicit UniqueNames(size_t maxLength) : maxLength_(maxLength) {}
  std::string add(const std::string& wanted, const std::string& fallback);
  // A name that add must not give.
  void reserve(const std::string& name) { taken_.insert(name); }

 private:
  size_t maxLength_;
  std::set<std::string> taken_;
};

std::string cleanName(const std::string& name);

}  // namespace convert
