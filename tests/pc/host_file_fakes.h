// Host files for the tests of DOS file reading: bytes handed out a few at a
// time, so that a test can put the end of every block where it likes, and a
// large file made on demand that counts how much of it was asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/memory_file.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace fakes {

// A DOS file of bytes, at most chunk of them for each read.
inline std::unique_ptr<pc::DosFile> chunkedDosFile(const std::string& bytes, size_t chunk,
                                                   bool text) {
  return std::make_unique<pc::DosFile>(
      std::make_unique<host::MemoryFile>(std::vector<uint8_t>(bytes.begin(), bytes.end()), chunk),
      text);
}

// size bytes, byte i being i mod 251; handedOut counts the bytes given.
class PatternFile : public pc::HostFile {
 public:
  explicit PatternFile(uint64_t size, uint64_t* handedOut) : size_(size), handedOut_(handedOut) {}
  size_t read(uint8_t* destination, size_t count) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - position_));
    for (size_t i = 0; i < n; ++i) destination[i] = static_cast<uint8_t>((position_ + i) % 251);
    position_ += n;
    *handedOut_ += n;
    return n;
  }
  bool rewind() override {
    position_ = 0;
    return true;
  }
  uint64_t size() const override { return size_; }

 private:
  uint64_t size_;
  uint64_t position_ = 0;
  uint64_t* handedOut_;
};

// What a DOS program reads from bytes in text mode: each CR LF as LF, up to
// the first Ctrl+Z. Written the plain way, to check the block-wise one.
inline std::string dosText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1A') break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  return text;
}

}  // namespace fakes
