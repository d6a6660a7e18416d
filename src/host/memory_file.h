// A host file read from bytes held in memory: the test machine's files, and
// the tests' files that hand out a few bytes at a time, so that a test can put
// the end of every block where it likes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/machine.h"

namespace host {

class MemoryFile final : public pc::HostFile {
 public:
  // At most mostPerRead bytes for each read.
  explicit MemoryFile(std::vector<uint8_t> bytes, size_t mostPerRead = SIZE_MAX)
      : bytes_(std::move(bytes)), mostPerRead_(mostPerRead) {}
  size_t read(uint8_t* destination, size_t count) override {
    const size_t n = std::min({count, mostPerRead_, bytes_.size() - position_});
    if (n > 0) std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  bool rewind() override {
    position_ = 0;
    return true;
  }
  uint64_t size() const override { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t mostPerRead_;
  size_t position_ = 0;
};

}  // namespace host
