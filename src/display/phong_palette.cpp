// The Phong palette file, phong.pal: three header lines, then 768 decimal
// levels from 0 to 255.
#include <cstdint>

#include "display/palette.h"
#include "pc/pc.h"

namespace {

constexpr int kHeaderLines = 3;
constexpr int kLinePiece = 79;  // a line read into an 80-character buffer

// Consumes one header line, or its next 79 characters when it is longer.
void skipLinePiece(pc::DosFile& file) {
  for (int n = 0; n < kLinePiece; ++n) {
    const int c = file.getc();
    if (c < 0 || c == '\n') return;
  }
}

bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next decimal integer after white space, with an optional sign. False at
// the end of the file or when no digit follows. Values beyond 32 bits are
// held at the 32-bit limits.
bool readDecimal(pc::DosFile& file, int32_t& value) {
  int c = file.getc();
  while (isBlank(c)) c = file.getc();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = file.getc();
  }
  if (c < '0' || c > '9') {
    file.ungetc(c);
    return false;
  }
  int64_t magnitude = 0;
  for (; c >= '0' && c <= '9'; c = file.getc()) {
    if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (c - '0');
  }
  file.ungetc(c);
  if (negative) magnitude = -magnitude;
  if (magnitude > INT32_MAX) magnitude = INT32_MAX;
  if (magnitude < INT32_MIN) magnitude = INT32_MIN;
  value = static_cast<int32_t>(magnitude);
  return true;
}

}  // namespace

void loadPhongPalette() {
  auto file = pc::dosOpen("phong.pal", false);
  if (file) {
    for (int line = 0; line < kHeaderLines; ++line) skipLinePiece(*file);
    // The entries after a missing or malformed value keep what they held.
    for (int i = 0; i < 768; ++i) {
      int32_t value = 0;
      if (!readDecimal(*file, value)) break;
      CurrentPalette[i] = static_cast<uint8_t>(value >> 2);
    }
  }
  uploadPalette();
}
