// DOS file opening: the host finds the file as DOS would, the machine applies
// the text-mode translation of the C library.
#include <cstring>

#include "pc/dos_text.h"
#include "pc/machine.h"

namespace pc {

size_t DosFile::read(void* destination, size_t count) {
  size_t available = bytes_.size() - position_;
  if (count > available) count = available;
  if (count > 0) std::memcpy(destination, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

std::vector<uint8_t> dosTextTranslate(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t c = bytes[i];
    if (c == 0x1A) break;  // Ctrl+Z ends a text file
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(c);
  }
  return text;
}

std::unique_ptr<DosFile> dosOpen(const char* name, bool binary) {
  if (name == nullptr || *name == '\0') return nullptr;
  std::optional<std::vector<uint8_t>> bytes = machine().host->readDosFile(name);
  if (!bytes) return nullptr;
  if (!binary) return std::make_unique<DosFile>(dosTextTranslate(*bytes));
  return std::make_unique<DosFile>(std::move(*bytes));
}

}  // namespace pc
