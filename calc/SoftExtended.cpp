#include "SoftExtended.h"

#include <bit>
#include <utility>

namespace zumivo {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kMaxField = 0x7FFF;
// A finite non-zero value is significand × 2^scale with scale = field - 16446,
// and for denormals (field 0) scale = -16445.
constexpr int kScaleOffset = kExtendedBias + 63;
constexpr int kDenormalScale = 1 - kScaleOffset;

// Why no exponent overflows here: every operand's scale lies between -16445
// and 16320, so a product's scale (their sum), a quotient's (their
// difference, less 66) and the shifts below stay within ±33000, far inside
// an int.  The results can leave the extended range only for operands that
// are not doubles: doubles lie between 2^-1074 and 2^1024, so their sums,
// products and quotients lie between 2^-2150 and 2^2098, well inside
// 2^-16445 .. 2^16384.  The reading of a number multiplies by powers of ten
// up to 10^4932, though, so overflow to infinity and denormal results are
// handled all the same, as the x87 unit's masked responses.

struct Unpacked {
  bool negative;
  int scale;
  std::uint64_t significand;  // non-zero; top bit clear only for denormals
};

SoftExtended Make(bool negative, int field, std::uint64_t significand) {
  return SoftExtended::FromBits(
      {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field)});
}
SoftExtended Zero(bool negative) {
  return Make(negative, 0, 0);
}
SoftExtended Infinity(bool negative) {
  return Make(negative, kMaxField, kIntegerBit);
}
// The x87 unit's "real indefinite", its answer to an invalid operation.
SoftExtended Indefinite() {
  return Make(true, kMaxField, kIntegerBit | kQuietBit);
}
SoftExtended WithSign(SoftExtended x, bool negative) {
  return x.SignBit() == negative ? x : -x;
}

// Only for finite non-zero values.
Unpacked Unpack(SoftExtended x) {
  const ExtendedBits bits = x.Bits();
  const int field = bits.signAndExponent & kMaxField;
  return {x.SignBit(), field == 0 ? kDenormalScale : field - kScaleOffset, bits.significand};
}

int CountLeadingZeros(u128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// v ÷ 2^n, with every bit shifted out folded into the lowest bit, so that
// rounding still sees that something was there.
u128 ShiftRightJam(u128 v, int n) {
  if (n <= 0) return v;
  if (n >= 128) return v != 0;
  return (v >> n) | static_cast<u128>((v << (128 - n)) != 0);
}

// (high × 2^64 + low) ÷ divisor for a divisor with its top bit set and
// high < divisor, so that the quotient fits 64 bits: two steps of 32-bit
// digits, each estimated from the divisor's top half and corrected, as in
// Knuth's long division.  Much faster than a general 128-bit division,
// and portable.
std::uint64_t DivideByNormalized(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                 std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d1 = divisor >> 32, d0 = divisor & (kBase - 1);
  const std::uint64_t l1 = low >> 32, l0 = low & (kBase - 1);
  auto digit = [&](std::uint64_t top, std::uint64_t next) {
    // The digit of (top × 2^32 + next) ÷ divisor, top < divisor.
    std::uint64_t q = top / d1, r = top - q * d1;
    while (q >= kBase || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r >= kBase) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(high, l1);
  const std::uint64_t middle = (high << 32) + l1 - q1 * divisor;  // below the divisor
  const std::uint64_t q0 = digit(middle, l0);
  remainder = (middle << 32) + l0 - q0 * divisor;
  return (q1 << 32) | q0;
}

// Rounds to nearest with ties to even at 64 bits: the high half of `kept`
// is the significand, the low half the fraction below its last place.
// Returns the rounded significand; `carried` tells when it reached 2^64.
std::uint64_t RoundHalfEven(u128 kept, bool& carried) {
  auto m = static_cast<std::uint64_t>(kept >> 64);
  const auto rest = static_cast<std::uint64_t>(kept);
  carried = false;
  if (rest > kIntegerBit || (rest == kIntegerBit && (m & 1) != 0)) {
    if (++m == 0) carried = true;
  }
  return m;
}

// significand × 2^scale, rounded to extended; bits below the significand's
// last place are folded into its lowest bit.  Denormal results and the
// overflow to infinity included.
SoftExtended Round(bool negative, int scale, u128 significand) {
  if (significand == 0) return Zero(negative);
  const int shift = CountLeadingZeros(significand);
  significand <<= shift;
  scale -= shift;
  // The scale of the result's last place: 64 bits below the leading one,
  // but never below the denormals' fixed scale.
  int q = scale + 64;
  if (q < kDenormalScale) q = kDenormalScale;
  bool carried;
  std::uint64_t m = RoundHalfEven(ShiftRightJam(significand, q - scale - 64), carried);
  if (carried) {
    m = kIntegerBit;
    ++q;
  }
  if (m == 0) return Zero(negative);
  // A denormal that rounds up to 2^63 becomes the smallest normal: field 1.
  const int field = (m & kIntegerBit) != 0 ? q + kScaleOffset : 0;
  if (field >= kMaxField) return Infinity(negative);
  return Make(negative, field, m);
}

// Both operands' NaNs take part the x87 way: the larger significand wins,
// and of two equal ones the positive.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  SoftExtended result = a;
  if (a.IsNaN() && b.IsNaN()) {
    const std::uint64_t sa = a.Bits().significand, sb = b.Bits().significand;
    if (sb > sa || (sb == sa && !b.SignBit())) result = b;
  } else if (b.IsNaN()) {
    result = b;
  }
  ExtendedBits bits = result.Bits();
  bits.significand |= kQuietBit;
  return SoftExtended::FromBits(bits);
}

SoftExtended Sum(SoftExtended a, SoftExtended b, bool negateB) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool na = a.SignBit(), nb = b.SignBit() != negateB;
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && na != nb) return Indefinite();
    return Infinity(a.IsInf() ? na : nb);
  }
  // An exact zero sum is +0 when rounding to nearest, except -0 + -0.
  if (b.IsZero()) return a.IsZero() ? Zero(na && nb) : a;
  if (a.IsZero()) return WithSign(b, nb);
  Unpacked x = Unpack(a), y = Unpack(b);
  y.negative = nb;
  if (x.scale < y.scale) std::swap(x, y);
  // 63 guard bits below the significands; the smaller operand's bits beyond
  // them only matter as a sticky bit.
  const u128 big = static_cast<u128>(x.significand) << 63;
  const u128 small = ShiftRightJam(static_cast<u128>(y.significand) << 63, x.scale - y.scale);
  const int scale = x.scale - 63;
  if (x.negative == y.negative) return Round(x.negative, scale, big + small);
  if (big == small) return Zero(false);
  return big > small ? Round(x.negative, scale, big - small)
                     : Round(y.negative, scale, small - big);
}

}  // namespace

SoftExtended::SoftExtended(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    *this = fraction == 0 ? Infinity(negative)
                          : Make(negative, kMaxField, kIntegerBit | kQuietBit | (fraction << 11));
  } else if (field == 0) {
    if (fraction == 0) {
      *this = Zero(negative);
    } else {  // a denormal double is a normal extended value
      const int shift = std::countl_zero(fraction);
      *this = Make(negative, 63 - shift - 1074 + kExtendedBias, fraction << shift);
    }
  } else {
    *this = Make(negative, field - 1023 + kExtendedBias, kIntegerBit | (fraction << 11));
  }
}

SoftExtended::operator double() const {
  const bool negative = SignBit();
  const std::uint64_t sign = static_cast<std::uint64_t>(negative) << 63;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  if (IsNaN())
    return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) |
                                 ((significand_ >> 11) & kFraction));
  if (IsInf()) return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
  if (IsZero()) return std::bit_cast<double>(sign);
  // Most values land among the normal doubles: 11 bits to round away.
  const int exponent = Exponent() - kExtendedBias;
  if (exponent >= -1022 && exponent <= 1023) {
    std::uint64_t m = significand_ >> 11;
    const std::uint64_t rest = significand_ & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (m & 1) != 0)) ++m;
    // A carry out of the top makes m 2^53: one binade up, fraction zero.
    const int e = exponent + static_cast<int>(m >> 53);
    if (e > 1023) return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e + 1023) << 52) |
                                 (m & kFraction));
  }
  Unpacked u = Unpack(*this);
  const int shift = std::countl_zero(u.significand);
  u.significand <<= shift;
  u.scale -= shift;
  // The double's last place: 52 bits below the leading one, at least 2^-1074.
  int q = u.scale + 11;
  if (q < -1074) q = -1074;
  bool carried;
  std::uint64_t m =
      RoundHalfEven(ShiftRightJam(static_cast<u128>(u.significand) << 64, q - u.scale), carried);
  if (m == (std::uint64_t{1} << 53)) {
    m >>= 1;
    ++q;
  }
  if (m == 0) return std::bit_cast<double>(sign);
  if (m < (std::uint64_t{1} << 52)) return std::bit_cast<double>(sign | m);  // denormal
  if (q + 52 > 1023) return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
  return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(q + 52 + 1023) << 52) |
                               (m & kFraction));
}

namespace {

// |x| truncated to an integer; false when it is not below 2^64 or not a number.
bool TruncatedMagnitude(SoftExtended x, std::uint64_t& magnitude) {
  magnitude = 0;
  if (!IsFinite(x)) return false;
  if (x.IsZero()) return true;
  const Unpacked u = Unpack(x);
  if (u.scale > 0) return false;  // the significand's top bit is set here
  magnitude = u.scale <= -64 ? 0 : u.significand >> -u.scale;
  return true;
}

}  // namespace

SoftExtended::operator std::int64_t() const {
  // Out of range, the x87 store gives the "integer indefinite".
  constexpr std::uint64_t kIndefinite = std::uint64_t{1} << 63;
  std::uint64_t magnitude;
  if (!TruncatedMagnitude(*this, magnitude) || magnitude > kIndefinite ||
      (magnitude == kIndefinite && !SignBit())) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(SignBit() ? std::uint64_t{0} - magnitude : magnitude);
}

SoftExtended::operator std::uint64_t() const {
  std::uint64_t magnitude;
  TruncatedMagnitude(*this, magnitude);
  return SignBit() ? 0 : magnitude;
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return Sum(a, b, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return Sum(a, b, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInf() || b.IsInf()) return a.IsZero() || b.IsZero() ? Indefinite() : Infinity(negative);
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  const Unpacked x = Unpack(a), y = Unpack(b);
  return Round(negative, x.scale + y.scale, static_cast<u128>(x.significand) * y.significand);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInf()) return b.IsInf() ? Indefinite() : Infinity(negative);
  if (b.IsInf()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinity(negative);
  if (a.IsZero()) return Zero(negative);
  Unpacked x = Unpack(a), y = Unpack(b);
  const int sx = std::countl_zero(x.significand), sy = std::countl_zero(y.significand);
  x.significand <<= sx;
  y.significand <<= sy;
  // x × 2^64 ÷ y lies between 2^63 and 2^65: its top bit first, then 64
  // bits from one long division, then one more bit and the remainder as a
  // sticky bit, which is enough to round 64 bits.
  std::uint64_t high = x.significand;
  const bool top = high >= y.significand;
  if (top) high -= y.significand;
  std::uint64_t remainder;
  const std::uint64_t low = DivideByNormalized(high, 0, y.significand, remainder);
  u128 quotient = (static_cast<u128>(top) << 64) | low;
  // 2 × remainder can need 65 bits.
  const bool next = remainder >= y.significand - remainder;
  remainder = next ? remainder - (y.significand - remainder) : remainder << 1;
  quotient = (quotient << 1) | static_cast<u128>(next);
  const int scale = (x.scale - sx) - (y.scale - sy) - 66;
  return Round(negative, scale, (quotient << 1) | static_cast<u128>(remainder != 0));
}

SoftExtended SoftExtended::RoundToInteger() const {
  if (!IsFinite(*this) || IsZero()) return *this;
  const Unpacked u = Unpack(*this);
  if (u.scale >= 0) return *this;              // no fraction bits
  if (u.scale < -64) return Zero(u.negative);  // below one half
  const int shift = -u.scale;
  const u128 significand = u.significand;
  u128 integer = significand >> shift;
  const u128 fraction = significand - (integer << shift);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  if (fraction > half || (fraction == half && (integer & 1) != 0)) ++integer;
  return Round(u.negative, 0, integer);
}

}  // namespace zumivo
