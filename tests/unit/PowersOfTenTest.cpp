// The tables of powers of ten: each entry the true power rounded to 64
// significand bits, to nearest with ties to even.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Extended.h"
#include "PowersOfTen.h"

namespace zumivo {
namespace {

// 10^n rounded to extended, worked out on an exact big integer.
ExtendedBits RoundedPowerOfTen(int n) {
  // Base 2^32 digits hold 10^n exactly, so the only rounding is the one done by hand below.
  std::vector<std::uint32_t> limbs{1};  // least significant first
  for (int i = 0; i < n; ++i) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // The carry is at most 9, so one more limb takes it; adding it only when nonzero keeps the top
    // limb nonzero, which bounds the search for the top bit.
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  // Positions below zero read as 0, which pads short powers on the right: 10^1 is binary 1010, so
  // top is 3 and the significand becomes 0xA000000000000000.
  auto bit = [&](int i) { return i >= 0 && ((limbs[i / 32] >> (i % 32)) & 1) != 0; };
  int top = static_cast<int>(limbs.size()) * 32 - 1;
  while (!bit(top)) --top;
  std::uint64_t significand = 0;
  for (int i = top; i > top - 64; --i) significand = (significand << 1) | bit(i);
  const bool half = bit(top - 64);
  bool below = false;
  // Any set bit under the half bit means more than a tie, so the value rounds up even when the
  // significand is even.
  for (int i = top - 65; i >= 0 && !below; --i) below = bit(i);
  int exponent = top;
  if (half && (below || (significand & 1) != 0)) {
    // An increment of all ones wraps to 0; the value is then the next power of two, hence the top
    // bit alone and an exponent one higher.
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {significand, static_cast<std::uint16_t>(exponent + kExtendedBias)};
}

void ExpectTable(const Extended* table, int count, int (*exponentOf)(int)) {
  for (int i = 0; i < count; ++i) {
    const int n = exponentOf(i);
    const ExtendedBits expected = RoundedPowerOfTen(n);
    const ExtendedBits actual = ToBits(table[i]);
    EXPECT_EQ(actual.significand, expected.significand) << "10^" << n;
    EXPECT_EQ(actual.signAndExponent, expected.signAndExponent) << "10^" << n;
  }
}

TEST(PowersOfTen, AreTheTruePowersRoundedToExtended) {
  ExpectTable(pow10::kSmall, 32, [](int i) { return i; });
  ExpectTable(pow10::kBy32, 11, [](int i) { return 32 * i; });
  // Index 0 is 10^8 and index 9 is 10^4096, the exponent doubling at each step.
  ExpectTable(pow10::kBinary, 10, [](int i) { return 1 << (i + 3); });
}

#if ZUMIVO_X87_EXTENDED
TEST(PowersOfTen, AgreeWithTheCLibrarysReading) {
  auto expectSame = [](Extended value, int exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    EXPECT_EQ(ToBits(value), ToBits(std::strtold(text.c_str(), nullptr))) << text;
  };
  for (int n = 0; n < 32; ++n) expectSame(pow10::kSmall[n], n);
  for (int k = 0; k < 11; ++k) expectSame(pow10::kBy32[k], 32 * k);
  for (int j = 3; j <= 12; ++j) expectSame(pow10::kBinary[j - 3], 1 << j);
}
#endif

}  // namespace
}  // namespace zumivo
