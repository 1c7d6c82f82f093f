// The 80-bit extended format that every calculation of the adding machine
// runs in: 64-bit significand, round to nearest, ties to even.
//
// On x86 and x86-64 it is the processor's own x87 format through `long
// double`, the fastest way.  Everywhere else (where `long double` is a
// different format) it is the software model SoftExtended, which gives the
// same bits; the CMake option ZUMIVO_SOFT_EXTENDED forces the model on x86
// too.  Both offer the same operators and the helpers IsNaN, IsInf,
// IsFinite, SignBit, Abs, RoundToInteger, ToBits, FromBits and MakeExtended.
#pragma once

#if !defined(ZUMIVO_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__))
#define ZUMIVO_X87_EXTENDED 1
#else
#define ZUMIVO_X87_EXTENDED 0
#endif

#if ZUMIVO_X87_EXTENDED
#include "X87Extended.h"
#else
#include <cstdint>

#include "SoftExtended.h"

namespace zumivo {

using Extended = SoftExtended;

constexpr Extended MakeExtended(std::uint64_t significand, int exponent) {
  return SoftExtended::FromParts(significand, exponent);
}

// The model keeps no processor state, so there is nothing to set.
inline void UseExtendedPrecision() {}

}  // namespace zumivo
#endif
