// The extended format as the x87 unit's own `long double` (x86 and x86-64
// only; Extended.h makes the choice).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ExtendedBits.h"

namespace zumivo {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

// significand × 2^exponent, exact: the compiler works in the target's own
// format, and scaling by powers of two never rounds in this range.
constexpr Extended MakeExtended(std::uint64_t significand, int exponent) {
  Extended x = static_cast<Extended>(significand);
  Extended factor = exponent >= 0 ? 2.0L : 0.5L;
  for (unsigned n = exponent >= 0 ? exponent : -exponent; n != 0; n >>= 1) {
    if (n & 1) x *= factor;
    if (n > 1) factor *= factor;
  }
  return x;
}

inline bool IsNaN(Extended x) {
  return std::isnan(x);
}
inline bool IsInf(Extended x) {
  return std::isinf(x);
}
inline bool IsFinite(Extended x) {
  return std::isfinite(x);
}
inline bool SignBit(Extended x) {
  return std::signbit(x);
}
inline Extended Abs(Extended x) {
  return std::fabs(x);
}
// To the nearest integer, ties to even (the unit's rounding mode).
inline Extended RoundToInteger(Extended x) {
  return __builtin_rintl(x);
}
inline ExtendedBits ToBits(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8,
              sizeof bits.signAndExponent);
  return bits;
}
inline Extended FromBits(ExtendedBits bits) {
  Extended x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signAndExponent, sizeof bits.signAndExponent);
  return x;
}

// Puts the x87 unit into the state the arithmetic is written for: full 64-bit
// precision, round to nearest, every exception masked (failures are found by
// explicit checks, never by traps).  The C run time starts in this state on
// x86 Linux; the program sets it again at start so that nothing loaded before
// us can have changed it unnoticed.  x87 only: the software model has no
// state to set.
void UseExtendedPrecision();

// True when the x87 unit is in the state above.  x87 only.
bool ExtendedPrecisionInUse();

}  // namespace zumivo
