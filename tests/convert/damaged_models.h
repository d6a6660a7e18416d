// Damaged copies of models made by others, made afresh by the tests with
// fixed seeds (std::mt19937 and plain remainders, so that every library gives
// the same bytes): cut short, or with bits flipped.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace convert_test {

// The first bytes of the model, at least one and fewer than all of them.
inline std::string truncatedCopy(const std::string& bytes, uint32_t seed) {
  std::mt19937 random(seed);
  if (bytes.size() < 2) return bytes;
  return bytes.substr(0, 1 + random() % (bytes.size() - 1));
}

// The model with flips single bits changed at places the seed picks.
inline std::string flippedCopy(std::string bytes, uint32_t seed, int flips = 8) {
  std::mt19937 random(seed);
  if (bytes.empty()) return bytes;
  for (int i = 0; i < flips; ++i) {
    const size_t at = random() % bytes.size();
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
  }
  return bytes;
}

}  // namespace convert_test
