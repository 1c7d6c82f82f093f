// The memory image of an extended value, the same for the x87 type and the
// software model: the 64-bit significand with its explicit integer bit, then
// the sign bit and the 15-bit biased exponent.
#pragma once

#include <cstdint>

namespace zumivo {

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int kExtendedBias = 16383;

}  // namespace zumivo
