// The software extended format against the x87 unit, bit for bit: each
// operation the adding machine uses, done by both on the same operands.
// x86 and x86-64 only (the unit's own `long double`).
#pragma once

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "SoftExtended.h"

namespace zumivo::oracle {

inline long double Hard(ExtendedBits bits) {
  long double x = 0;
  std::memcpy(&x, &bits.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signAndExponent, 2);
  return x;
}

inline ExtendedBits BitsOf(long double x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return bits;
}

// Makes any 80 bits a value the model can meet: the integer bit agrees with
// the exponent (no unnormals or pseudo-denormals) and NaNs are quiet, as
// every value loaded from a double or an integer is.
inline ExtendedBits Canonical(ExtendedBits bits) {
  const int field = bits.signAndExponent & 0x7FFF;
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (field == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
    if (field == 0x7FFF && (bits.significand << 1) != 0) bits.significand |= kIntegerBit >> 1;
  }
  return bits;
}

inline std::string Show(ExtendedBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, b.signAndExponent, b.significand);
  return text;
}

// The x87 side goes through volatile copies so that nothing is folded at
// compile time by the compiler's own arithmetic.
inline long double Through(long double x) {
  volatile long double v = x;
  return v;
}

// Every binary operation, the comparisons, and the unary operations on a;
// returns "" when the model and the unit agree, else what differed.
inline std::string CompareEverything(ExtendedBits aBits, ExtendedBits bBits) {
  const long double ha = Through(Hard(aBits)), hb = Through(Hard(bBits));
  const SoftExtended sa = SoftExtended::FromBits(aBits), sb = SoftExtended::FromBits(bBits);
  std::string why;
  auto expectBits = [&](const char* what, long double hard, SoftExtended soft) {
    const ExtendedBits h = BitsOf(hard), s = soft.Bits();
    if (h != s && why.empty())
      why = std::string(what) + " of " + Show(aBits) + ", " + Show(bBits) + ": x87 " + Show(h) +
            ", model " + Show(s);
  };
  auto expectSame = [&](const char* what, auto hard, auto soft) {
    if (!(hard == soft) && why.empty())
      why = std::string(what) + " of " + Show(aBits) + ", " + Show(bBits) + " differs";
  };
  expectBits("a + b", ha + hb, sa + sb);
  expectBits("a - b", ha - hb, sa - sb);
  expectBits("a * b", ha * hb, sa * sb);
  expectBits("a / b", ha / hb, sa / sb);
  expectBits("a * -1", ha * Through(-1.0L), sa * SoftExtended(-1));
  expectBits("-a", -ha, -sa);
  expectBits("rint a", __builtin_rintl(ha), sa.RoundToInteger());
  expectSame("a == b", ha == hb, sa == sb);
  expectSame("a != b", ha != hb, sa != sb);
  expectSame("a < b", ha < hb, sa < sb);
  expectSame("a <= b", ha <= hb, sa <= sb);
  expectSame("a > b", ha > hb, sa > sb);
  expectSame("a >= b", ha >= hb, sa >= sb);
  expectSame("double(a)", std::bit_cast<std::uint64_t>(static_cast<double>(ha)),
             std::bit_cast<std::uint64_t>(static_cast<double>(sa)));
  // The integer conversions only where C defines them.
  if (ha > -0x1p63L && ha < 0x1p63L)
    expectSame("int64(a)", static_cast<std::int64_t>(ha), static_cast<std::int64_t>(sa));
  if (ha > -1.0L && ha < 0x1p64L)
    expectSame("uint64(a)", static_cast<std::uint64_t>(ha), static_cast<std::uint64_t>(sa));
  return why;
}

// The exact loads from a double and from 64-bit integers.
inline std::string CompareLoads(double d, std::uint64_t n) {
  std::string why;
  auto expectBits = [&](const char* what, long double hard, SoftExtended soft) {
    if (BitsOf(hard) != soft.Bits() && why.empty())
      why = std::string(what) + ": x87 " + Show(BitsOf(hard)) + ", model " + Show(soft.Bits());
  };
  volatile double vd = d;
  volatile std::uint64_t vn = n;
  expectBits("from double", static_cast<long double>(vd), SoftExtended(d));
  expectBits("from uint64", static_cast<long double>(vn), SoftExtended(n));
  expectBits("from int64", static_cast<long double>(static_cast<std::int64_t>(vn)),
             SoftExtended(static_cast<std::int64_t>(n)));
  return why;
}

}  // namespace zumivo::oracle
