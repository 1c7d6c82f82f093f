// The 80-bit extended format in software: the same values, roundings,
// infinities and NaN bits as the x87 unit with every exception masked, on
// any processor.  Only the operations the adding machine uses are here.
//
// The value is kept in the x87 memory layout: a 64-bit significand with its
// explicit integer bit, and 16 bits of sign and biased exponent (bias 16383).
// Exponent 0 holds zeros and denormals (value = significand × 2^-16445),
// exponent 0x7FFF infinities (significand 2^63) and NaNs.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "ExtendedBits.h"

namespace zumivo {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  // Exact: every double and every 64-bit integer is an extended value.  A
  // signalling NaN comes in quiet, as the x87 load makes it.
  SoftExtended(double value);  // NOLINT(google-explicit-constructor): like long double
  template <std::integral T>
  SoftExtended(T value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(std::is_signed_v<T> ? FromSigned(static_cast<std::int64_t>(value))
                                         : FromUnsigned(static_cast<std::uint64_t>(value))) {}

  // significand × 2^exponent, the significand's top bit set.
  static constexpr SoftExtended FromParts(std::uint64_t significand, int exponent) {
    return FromBits({significand, static_cast<std::uint16_t>(exponent + 63 + 16383)});
  }
  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    SoftExtended x;
    x.significand_ = bits.significand;
    x.signAndExponent_ = bits.signAndExponent;
    return x;
  }
  constexpr ExtendedBits Bits() const { return {significand_, signAndExponent_}; }

  // Rounded to nearest, ties to even, denormal results included; beyond the
  // largest double the result is an infinity of the value's sign.  A NaN
  // keeps its sign and the top 52 bits of its fraction.
  explicit operator double() const;
  // Toward zero, as a C cast does; for values within the integer's range.
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;

  // Rounded to 64 significand bits, to nearest with ties to even.
  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }
  // Turns the sign, NaNs included (the x87 change-sign instruction).
  constexpr SoftExtended operator-() const {
    SoftExtended x = *this;
    x.signAndExponent_ ^= 0x8000;
    return x;
  }

  // IEEE comparisons: a NaN is unordered, so only != holds; -0 == +0.
  friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
  friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
  friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == 0 || c == -1;
  }
  friend bool operator>=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == 0 || c == 1;
  }

  constexpr bool IsNaN() const { return Exponent() == 0x7FFF && (significand_ << 1) != 0; }
  constexpr bool IsInf() const { return Exponent() == 0x7FFF && (significand_ << 1) == 0; }
  constexpr bool IsZero() const { return Exponent() == 0 && significand_ == 0; }
  constexpr bool SignBit() const { return (signAndExponent_ & 0x8000) != 0; }
  // To the nearest integer, ties to even, as rintl does; -0.3 gives -0.
  SoftExtended RoundToInteger() const;

 private:
  constexpr int Exponent() const { return signAndExponent_ & 0x7FFF; }
  static constexpr SoftExtended FromUnsigned(std::uint64_t value) {
    if (value == 0) return SoftExtended();
    const int shift = std::countl_zero(value);
    return FromBits({value << shift, static_cast<std::uint16_t>(63 - shift + kExtendedBias)});
  }
  static constexpr SoftExtended FromSigned(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : value;
    const SoftExtended x = FromUnsigned(magnitude);
    return value < 0 ? -x : x;
  }
  // -1, 0, 1, or 2 when unordered.
  static constexpr int Compare(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return 2;
    if (a.IsZero() && b.IsZero()) return 0;
    if (a.SignBit() != b.SignBit()) return a.SignBit() ? -1 : 1;
    // The encoding orders magnitudes: exponent first, then significand.
    const int order =
        a.Exponent() != b.Exponent()
            ? (a.Exponent() < b.Exponent() ? -1 : 1)
            : (a.significand_ < b.significand_ ? -1 : a.significand_ > b.significand_);
    return a.SignBit() ? -order : order;
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

inline bool operator!=(SoftExtended a, SoftExtended b) {
  return !(a == b);
}

// The same helpers as for the x87 type, so the conversions are written once.
inline bool IsNaN(SoftExtended x) {
  return x.IsNaN();
}
inline bool IsInf(SoftExtended x) {
  return x.IsInf();
}
inline bool IsFinite(SoftExtended x) {
  return !x.IsNaN() && !x.IsInf();
}
inline bool SignBit(SoftExtended x) {
  return x.SignBit();
}
inline SoftExtended Abs(SoftExtended x) {
  return x.SignBit() ? -x : x;
}
inline SoftExtended RoundToInteger(SoftExtended x) {
  return x.RoundToInteger();
}
inline ExtendedBits ToBits(SoftExtended x) {
  return x.Bits();
}
inline SoftExtended FromBits(ExtendedBits bits) {
  return SoftExtended::FromBits(bits);
}

}  // namespace zumivo

template <>
class std::numeric_limits<zumivo::SoftExtended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static constexpr zumivo::SoftExtended max() {
    return zumivo::SoftExtended::FromBits({~std::uint64_t{0}, 0x7FFE});
  }
  static constexpr zumivo::SoftExtended lowest() { return -max(); }
  static constexpr zumivo::SoftExtended infinity() {
    return zumivo::SoftExtended::FromBits({std::uint64_t{1} << 63, 0x7FFF});
  }
  static constexpr zumivo::SoftExtended quiet_NaN() {
    return zumivo::SoftExtended::FromBits({std::uint64_t{3} << 62, 0x7FFF});
  }
};
