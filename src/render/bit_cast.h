// The bits of one trivially copyable value as another of the same size, for
// standard libraries that lack std::bit_cast (the WebAssembly build's).
#pragma once

#include <cstring>
#include <type_traits>

namespace bits {

template <class To, class From>
inline To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "bitCast needs trivially copyable types");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace bits
