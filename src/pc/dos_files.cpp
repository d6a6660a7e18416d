// DOS file opening: the host finds the file as DOS would, the machine reads it
// a block at a time and applies the text-mode translation of the C library.
#include <algorithm>
#include <cstring>

#include "pc/machine.h"

namespace pc {
namespace {

// Big enough that a read costs little beside the scanning of its bytes, small
// enough to stay in the cache.
constexpr size_t kBlockBytes = 64 * 1024;
constexpr uint8_t kCtrlZ = 0x1A;

}  // namespace

DosFile::DosFile(std::vector<uint8_t> bytes) : memory_(std::move(bytes)) {
  size_ = memory_.size();
  begin_ = next_ = blockBegin_ = memory_.data();
  end_ = begin_ + memory_.size();
}

DosFile::DosFile(std::unique_ptr<HostFile> file, bool text) : host_(std::move(file)), text_(text) {
  size_ = host_->size();
}

// The pointers stay valid: they point into storage that moves with its owner.
DosFile::DosFile(DosFile&&) noexcept = default;
DosFile& DosFile::operator=(DosFile&&) noexcept = default;
DosFile::~DosFile() = default;

bool DosFile::fill() {
  if (!host_ || ended_) return false;
  if (!block_) block_ = std::make_unique<uint8_t[]>(kUngetDepth + kBlockBytes);
  uint8_t* const start = block_.get() + kUngetDepth;
  if (blockBegin_ != nullptr) passed_ += static_cast<uint64_t>(end_ - blockBegin_);
  blockBegin_ = start;
  // The last bytes read stay in front of the block for ungetc.
  const size_t keep = std::min(kUngetDepth, static_cast<size_t>(next_ - begin_));
  if (keep > 0) std::memmove(start - keep, next_ - keep, keep);
  begin_ = start - keep;
  next_ = end_ = start;
  // A text block can translate to nothing (a lone CR held back), so read on.
  while (end_ == start) {
    size_t count = 0;
    if (heldCr_) {
      start[count++] = '\r';
      heldCr_ = false;
    }
    const size_t got = host_->read(start + count, kBlockBytes - count);
    count += got;
    if (got == 0) ended_ = true;
    if (text_) count = translateText(start, count);
    end_ = start + count;
    if (ended_) break;
  }
  return end_ > start;
}

// CR LF becomes LF and a Ctrl+Z ends the text, in place. A CR that ends the
// bytes while more may follow is held back for the next block.
size_t DosFile::translateText(uint8_t* bytes, size_t count) {
  if (void* stop = std::memchr(bytes, kCtrlZ, count)) {
    count = static_cast<size_t>(static_cast<uint8_t*>(stop) - bytes);
    ended_ = true;
  }
  if (!ended_ && count > 0 && bytes[count - 1] == '\r') {
    heldCr_ = true;
    --count;
  }
  uint8_t* out = bytes;
  const uint8_t* in = bytes;
  const uint8_t* const end = bytes + count;
  while (in < end) {
    const uint8_t* cr = static_cast<const uint8_t*>(std::memchr(in, '\r', end - in));
    const uint8_t* segmentEnd = cr == nullptr ? end : cr + 1;
    if (out != in) std::memmove(out, in, segmentEnd - in);
    out += segmentEnd - in;
    in = segmentEnd;
    // A CR just copied is dropped when an LF follows it.
    if (cr != nullptr && in < end && *in == '\n') --out;
  }
  return static_cast<size_t>(out - bytes);
}

size_t DosFile::read(void* destination, size_t count) {
  uint8_t* out = static_cast<uint8_t*>(destination);
  size_t done = 0;
  while (done < count) {
    if (next_ < end_) {
      const size_t n = std::min(count - done, static_cast<size_t>(end_ - next_));
      std::memcpy(out + done, next_, n);
      next_ += n;
      done += n;
    } else if (host_ && !text_) {
      if (ended_) break;
      const size_t got = host_->read(out + done, count - done);
      if (got == 0) {
        ended_ = true;
        break;
      }
      done += got;
      if (blockBegin_ != nullptr) passed_ += static_cast<uint64_t>(end_ - blockBegin_);
      passed_ += got;
      begin_ = next_ = blockBegin_ = end_;  // nothing buffered to step back over
    } else if (!fill()) {
      break;
    }
  }
  return done;
}

void DosFile::rewind() {
  if (!host_) {
    next_ = begin_;
    return;
  }
  ended_ = !host_->rewind();
  heldCr_ = false;
  begin_ = next_ = end_ = blockBegin_ = block_ ? block_.get() + kUngetDepth : nullptr;
  passed_ = 0;
}

bool DosFile::atEnd() { return next_ >= end_ && !fill(); }

std::unique_ptr<DosFile> dosOpen(const char* name, bool binary) {
  if (name == nullptr || *name == '\0') return nullptr;
  std::unique_ptr<HostFile> file = machine().host->openDosFile(name);
  if (!file) return nullptr;
  return std::make_unique<DosFile>(std::move(file), !binary);
}

}  // namespace pc
