// The four operations: one extended operation, then the store into a double,
// and the failures exactly where the x87 unit signals them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "Arithmetic.h"
#include "Extended.h"
#include "MathErrors.h"

namespace zumivo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
const double kNaN = std::bit_cast<double>(0x7FF8000000000000ull);
const double kNegNaN = std::bit_cast<double>(0xFFF8000000000000ull);

std::uint64_t Bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}

#if ZUMIVO_X87_EXTENDED
TEST(Environment, X87IsInExtendedPrecisionAtStart) {
  EXPECT_TRUE(ExtendedPrecisionInUse());
}
#endif

TEST(Arithmetic, RoundsTwiceFirstToExtendedThenToDouble) {
  // 1 + (2^-53 + 2^-65): once rounded it is 1 + 2^-52, but the extended sum
  // drops the 2^-65 and leaves an exact tie, which goes to the even 1.
  const double b = std::ldexp(1.0, -53) + std::ldexp(1.0, -65);
  EXPECT_EQ(1.0 + b, 1.0 + std::ldexp(1.0, -52));  // what a single rounding gives
  EXPECT_EQ(Store(Add(1.0, b)), 1.0);
  EXPECT_EQ(Store(Subtract(-1.0, b)), -1.0);
}

TEST(Arithmetic, SignalsLikeTheFloatingPointUnit) {
  struct Case {
    const char* name;
    double a, b;
    char op;
    const char* failure;  // nullptr: no failure
  };
  const Case cases[] = {
      {"finite / 0", 6, 0, '/', "EZeroDivide"},
      {"finite / -0", -6, -0.0, '/', "EZeroDivide"},
      {"0 / 0", 0, 0, '/', "EInvalidOp"},
      {"inf / inf", kInf, -kInf, '/', "EInvalidOp"},
      {"inf / 0", kInf, 0, '/', nullptr},
      {"NaN / 0", kNaN, 0, '/', nullptr},
      {"0 * inf", 0, kInf, '*', "EInvalidOp"},
      {"inf * -0", kInf, -0.0, '*', "EInvalidOp"},
      {"inf + -inf", kInf, -kInf, '+', "EInvalidOp"},
      {"inf - inf", kInf, kInf, '-', "EInvalidOp"},
      {"inf + inf", kInf, kInf, '+', nullptr},
      {"inf - -inf", kInf, -kInf, '-', nullptr},
      {"NaN + 1", kNaN, 1, '+', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MathFailure> failure = MathFailureOf([&] {
      switch (c.op) {
        case '+': Add(c.a, c.b); break;
        case '-': Subtract(c.a, c.b); break;
        case '*': Multiply(c.a, c.b); break;
        case '/': Divide(c.a, c.b); break;
      }
    });
    if (c.failure == nullptr) {
      EXPECT_EQ(failure, std::nullopt);
    } else {
      ASSERT_NE(failure, std::nullopt);
      EXPECT_EQ(ClassName(*failure), c.failure);
    }
  }
}

TEST(Arithmetic, OverflowShowsOnlyAtTheStore) {
  const Extended sum = Add(kMax, kMax);  // fine in the extended format
  EXPECT_TRUE(IsFinite(sum));
  EXPECT_TRUE(OverflowsDouble(sum));
  EXPECT_THROW(Store(sum), EOverflow);
  EXPECT_THROW(Store(Multiply(1e200, 1e200)), EOverflow);
  // Infinite operands give infinities without failure.
  EXPECT_EQ(Store(Add(kInf, 1)), kInf);
  // Just above the largest double but rounding down to it: no overflow.
  EXPECT_EQ(Store(Add(kMax, std::ldexp(1.0, 969))), kMax);
}

TEST(Arithmetic, UnderflowIsNoFailure) {
  EXPECT_EQ(Store(Multiply(1e-300, 1e-300)), 0.0);
  EXPECT_EQ(Store(Divide(std::numeric_limits<double>::denorm_min(), 2)), 0.0);
  EXPECT_EQ(Store(Multiply(std::ldexp(1.0, -1000), std::ldexp(1.0, -70))), std::ldexp(1.0, -1070));
}

TEST(Arithmetic, TimesMinusOneKeepsNaNsAsTheyAre) {
  EXPECT_EQ(Bits(Store(TimesMinusOne(Multiply(kNaN, 2)))), Bits(kNaN));
  EXPECT_EQ(Bits(Store(TimesMinusOne(Multiply(kNegNaN, 2)))), Bits(kNegNaN));
  EXPECT_EQ(Bits(Store(TimesMinusOne(Multiply(0.0, 5)))), Bits(-0.0));
  EXPECT_EQ(Store(TimesMinusOne(Divide(6, 4))), -1.5);
}

TEST(Arithmetic, NaNsOfEitherSignCombineToThePositiveOne) {
  EXPECT_EQ(Bits(Store(Add(kNaN, kNegNaN))), Bits(kNaN));
  EXPECT_EQ(Bits(Store(Add(kNegNaN, kNaN))), Bits(kNaN));
  EXPECT_EQ(Bits(Store(Multiply(kNegNaN, 3))), Bits(kNegNaN));
}

}  // namespace
}  // namespace zumivo
