// The software extended format against the x87 unit, bit for bit, on random
// operands and on the hard cases of both roundings.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "X87Oracle.h"

namespace zumivo {
namespace {

using oracle::BitsOf;
using oracle::Canonical;
using oracle::CompareEverything;
using oracle::CompareLoads;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

double FromBits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

ExtendedBits Load(double d) {
  return BitsOf(static_cast<long double>(d));
}

// Doubles with few significant bits: their sums and products often fall
// exactly on, or next to, a rounding boundary of either format.
double ShortDouble(std::mt19937_64& random) {
  const int bits = 1 + static_cast<int>(random() % 24);
  const auto integer = static_cast<double>((random() >> (64 - bits)) | 1);
  const int exponent = static_cast<int>(random() % 160) - 80;
  const double d = std::ldexp(integer, exponent);
  return (random() & 1) != 0 ? -d : d;
}

// Extended values as the reading of a number makes them: most near one
// another, some anywhere in the range, denormals and overflow included.
ExtendedBits AnyExtended(std::mt19937_64& random, int nearField) {
  ExtendedBits bits{random(), static_cast<std::uint16_t>(random())};
  if (random() % 4 != 0) {
    const int field = nearField + static_cast<int>(random() % 140) - 70;
    bits.signAndExponent = static_cast<std::uint16_t>((bits.signAndExponent & 0x8000) | field);
  }
  if (random() % 8 == 0) bits.significand &= ~std::uint64_t{0} << (random() % 64);
  return Canonical(bits);
}

// The values around which the two formats' special cases lie.
std::vector<double> SpecialDoubles() {
  const double nan = FromBits(0x7FF8000000000000), payload = FromBits(0x7FF8000000001234);
  const double signalling = FromBits(0x7FF0000000000001);
  std::vector<double> values = {0.0,
                                1.0,
                                2.0,
                                3.0,
                                10.0,
                                0.1,
                                kInf,
                                nan,
                                payload,
                                signalling,
                                kMax,
                                std::nextafter(kMax, 0.0),
                                kMinNormal,
                                std::nextafter(kMinNormal, 0.0),
                                kDenormMin,
                                3 * kDenormMin,
                                std::ldexp(1.0, -53),
                                std::ldexp(1.0, -64),
                                std::ldexp(1.0, -65),
                                std::ldexp(1.0, -53) + std::ldexp(1.0, -65),
                                std::ldexp(3.0, -54),
                                std::ldexp(1.0, 969),
                                std::ldexp(1.0, 970),
                                std::ldexp(1.0, 1023),
                                std::ldexp(1.0, -1022),
                                std::ldexp(1.0, -1075 + 53),
                                9007199254740993.0,
                                9007199254740991.0,
                                4503599627370497.5,
                                1e18,
                                999999999999999872.0,
                                0.5,
                                1.5,
                                2.5,
                                std::nextafter(0.5, 0.0),
                                std::nextafter(1.0, 2.0)};
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

TEST(SoftExtendedAgainstX87, SpecialValuesInEveryPosition) {
  const std::vector<double> values = SpecialDoubles();
  for (double a : values) {
    ASSERT_EQ(CompareLoads(a, std::bit_cast<std::uint64_t>(a)), "");
    for (double b : values) ASSERT_EQ(CompareEverything(Load(a), Load(b)), "");
  }
}

TEST(SoftExtendedAgainstX87, HalfwayCasesOfBothRoundings) {
  // Sums of doubles that land exactly halfway between two extended values,
  // or between two doubles once stored, and products just at the largest
  // double and at the denormal boundary.
  struct Pair {
    double a, b;
  };
  const Pair pairs[] = {
      {1.0, std::ldexp(1.0, -64)},                         // extended tie, to even
      {std::nextafter(1.0, 2.0), std::ldexp(1.0, -64)},    // extended tie, odd
      {1.0, std::ldexp(1.0, -53)},                         // double tie, to even
      {1.0, std::ldexp(3.0, -53)},                         // double tie, to odd
      {1.0, std::ldexp(1.0, -53) + std::ldexp(1.0, -65)},  // two roundings
      {kMax, std::ldexp(1.0, 969)},                        // store overflows
      {kMax, std::ldexp(1.0, 968)},                        // store rounds down
      {kMax, std::nextafter(std::ldexp(1.0, 969), 0.0)},   // just below the tie
      {kDenormMin, 0.5},                                   // half the smallest denormal
      {3 * kDenormMin, 0.5},                               // 1.5 denormal units
      {kMinNormal, std::nextafter(1.0, 0.0)},              // just below the smallest normal
      {std::ldexp(1.0, -1000), std::ldexp(1.0, -75)},      // exact denormal
      {std::ldexp(3.0, -600), std::ldexp(1.0, -476)},      // halfway below denormals
      {1e308, 10.0},                                       // product beyond doubles
      {1e-308, 1e-10},                                     // product among denormals
      {4294967297.0, 4294967297.0},                        // (2^32+1)^2 needs 65 bits
      {9007199254740991.0, 9007199254740991.0},
  };
  for (const Pair& p : pairs) {
    for (double sa : {1.0, -1.0}) {
      for (double sb : {1.0, -1.0}) {
        ASSERT_EQ(CompareEverything(Load(sa * p.a), Load(sb * p.b)), "");
        ASSERT_EQ(CompareEverything(Load(sb * p.b), Load(sa * p.a)), "");
      }
    }
  }
}

TEST(SoftExtendedAgainstX87, RandomDoubles) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 400000; ++i) {
    const double any = FromBits(random());
    ASSERT_EQ(CompareLoads(any, random()), "");
    ASSERT_EQ(CompareEverything(Load(any), Load(FromBits(random()))), "");
    ASSERT_EQ(CompareEverything(Load(ShortDouble(random)), Load(ShortDouble(random))), "");
    ASSERT_EQ(CompareEverything(Load(ShortDouble(random)), Load(any)), "");
  }
}

TEST(SoftExtendedAgainstX87, RandomExtendedValues) {
  std::mt19937_64 random(4932);
  for (int i = 0; i < 400000; ++i) {
    // Near the middle of the range, and near its two ends.
    const int near = i % 3 == 0 ? 16383 : i % 3 == 1 ? 70 : 0x7FFE - 70;
    ASSERT_EQ(CompareEverything(AnyExtended(random, near), AnyExtended(random, near)), "");
  }
}

TEST(SoftExtendedAgainstX87, IntegersAroundTheRoundingOfRint) {
  // Halves, and values a little off them, for rintl's ties to even.
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i) {
    const auto n = static_cast<std::int64_t>(random() >> (1 + random() % 63));
    const long double half = static_cast<long double>(n) + 0.5L;
    for (long double x : {half, std::nextafterl(half, 0.0L), std::nextafterl(half, 1e30L), -half}) {
      ASSERT_EQ(CompareEverything(BitsOf(x), BitsOf(x)), "");
    }
  }
}

}  // namespace
}  // namespace zumivo
