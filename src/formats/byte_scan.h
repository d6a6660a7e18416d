// The formatted reads over bytes in memory, for the file's read-ahead: each
// one takes exactly what its file read takes and gives the same result, or
// gives up (false, the cursor unchanged) where it would have to look at the
// byte at the end, which may not be the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/text_scan.h"

namespace byteScan {

struct Cursor {
  const uint8_t* next;
  const uint8_t* end;
};

// The exact float value of a number's text (as strtof gives it).
float floatValue(const char* first, const char* last);

// isBlank and isDigit of every byte, one lookup each.
struct ByteClasses {
  bool blank[256];
  bool digit[256];
  constexpr ByteClasses() : blank(), digit() {
    for (int c = 0; c < 256; ++c) {
      blank[c] = isBlank(c);
      digit[c] = isDigit(c);
    }
  }
};
inline constexpr ByteClasses kClasses;

inline const uint8_t* blanksEnd(const uint8_t* p, const uint8_t* end) {
  while (p < end && kClasses.blank[*p]) ++p;
  return p;
}

inline const uint8_t* wordEnd(const uint8_t* p, const uint8_t* end) {
  while (p < end && !kClasses.blank[*p]) ++p;
  return p;
}

inline const uint8_t* digitsEnd(const uint8_t* p, const uint8_t* end) {
  while (p < end && kClasses.digit[*p]) ++p;
  return p;
}

inline bool getc(Cursor& at, int& c) {
  if (at.next == at.end) return false;
  c = *at.next++;
  return true;
}

// The whole of one word, from after the white space before it.
inline bool skipWord(Cursor& at) {
  const uint8_t* start = blanksEnd(at.next, at.end);
  const uint8_t* end = wordEnd(start, at.end);
  if (end == at.end) return false;
  at.next = end;
  return true;
}

// Words up to and including the first that begins with keyword (never at the
// end of the file here: the end of the bytes comes first). A word begins
// where the search does, unless that is white space, and after every
// white-space character; so the first word beginning with keyword is the
// first such place that keyword's characters follow.
inline bool findWordStarting(Cursor& at, const char* keyword, size_t keywordLength) {
  const uint8_t* const from = at.next;
  const uint8_t* p = from;
  for (;;) {
    const size_t left = static_cast<size_t>(at.end - p);
    const void* found = left > 0 ? std::memchr(p, keyword[0], left) : nullptr;
    if (found == nullptr) return false;
    const uint8_t* q = static_cast<const uint8_t*>(found);
    if (static_cast<size_t>(at.end - q) < keywordLength) return false;
    if ((q == from || kClasses.blank[q[-1]]) && std::memcmp(q, keyword, keywordLength) == 0) {
      const uint8_t* end = wordEnd(q + keywordLength, at.end);
      if (end == at.end) return false;
      at.next = end;
      return true;
    }
    p = q + 1;
  }
}

// Characters up to and including the first `wanted`.
inline bool skipPast(Cursor& at, int wanted) {
  const uint8_t target = static_cast<uint8_t>(wanted);
  for (const uint8_t* p = at.next; p < at.end; ++p) {
    if (*p == target) {
      at.next = p + 1;
      return true;
    }
  }
  return false;
}

inline bool readInt(Cursor& at, int32_t& value) {
  const uint8_t* p = blanksEnd(at.next, at.end);
  if (p == at.end) return false;
  const uint8_t* const start = p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (p == at.end) return false;
  if (!kClasses.digit[*p]) {  // no number: the sign stays unread
    at.next = start;
    value = 0;
    return true;
  }
  uint64_t magnitude = 0;
  for (; p < at.end && kClasses.digit[*p]; ++p) magnitude = addDigit(magnitude, *p);
  if (p == at.end) return false;
  at.next = p;
  value = signedInt(magnitude, negative);
  return true;
}

// Numbers of up to this many digits whose value needs no more bits than a
// double holds exactly take the short way to their float.
constexpr int kShortDigits = 19;
constexpr uint64_t kExactInDouble = uint64_t{1} << 53;

// m x 10^exponent for m below 2^53 and exponent from -22 to 22, correctly
// rounded to a float; false when the short way cannot tell (the double
// result lies exactly halfway between two floats).
inline bool shortFloat(uint64_t m, int exponent, bool negative, float& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (m >= kExactInDouble || exponent < -22 || exponent > 22) return false;
  // One correctly rounded operation on exact operands.
  double d = static_cast<double>(m);
  d = exponent < 0 ? d / kPowers[-exponent] : d * kPowers[exponent];
  // Rounding that double to a float is the float nearest to the number unless
  // the double is itself halfway between two floats. In the range reached
  // here (1e-22 to 1e38) floats are normal: halfway is exactly the 29 bits a
  // float does not keep being 1 followed by zeros.
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if (m != 0 && (bits & ((uint64_t{1} << 29) - 1)) == (uint64_t{1} << 28)) return false;
  const float f = static_cast<float>(d);
  value = negative ? -f : f;
  return true;
}

inline bool readFloat(Cursor& at, float& value) {
  const uint8_t* const start = blanksEnd(at.next, at.end);
  const uint8_t* const end = at.end;
  const uint8_t* p = start;
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // The mantissa's digits, as far as they fit in 64 bits.
  uint64_t m = 0;
  int digits = 0;
  int pointShift = 0;  // digits after the point
  const uint8_t* q = p;
  for (; q < end && kClasses.digit[*q]; ++q, ++digits) m = m * 10 + static_cast<uint64_t>(*q - '0');
  if (q < end && *q == '.') {
    for (++q; q < end && kClasses.digit[*q]; ++q, ++digits, ++pointShift)
      m = m * 10 + static_cast<uint64_t>(*q - '0');
  }
  if (q == end) return false;
  if (digits == 0) {  // a sign or a point alone stays unread
    at.next = start;
    value = 0.0f;
    return true;
  }
  int exponent = 0;
  bool shortWay = digits <= kShortDigits;
  if (*q == 'e' || *q == 'E') {
    const uint8_t* e = q + 1;
    const bool negativeExponent = e < end && *e == '-';
    if (e < end && (*e == '+' || *e == '-')) ++e;
    const uint8_t* eEnd = digitsEnd(e, end);
    if (eEnd == end) return false;
    // "1e" or "1e+" without digits: the number ends before the 'e'.
    if (eEnd > e) {
      for (const uint8_t* d = e; d < eEnd && shortWay; ++d) {
        exponent = exponent * 10 + (*d - '0');
        if (exponent > 100) shortWay = false;
      }
      if (negativeExponent) exponent = -exponent;
      q = eEnd;
    }
  }
  at.next = q;
  if (!(shortWay && shortFloat(m, exponent - pointShift, negative, value))) {
    value = floatValue(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(q));
  }
  return true;
}

// A labelled value: everything up to the next ':', then a float.
inline bool readLabelledValue(Cursor& at, float& value) {
  Cursor probe = at;
  if (!skipPast(probe, ':') || !readFloat(probe, value)) return false;
  at = probe;
  return true;
}

}  // namespace byteScan
