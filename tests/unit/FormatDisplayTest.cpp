// The display text of a double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "Arithmetic.h"
#include "DisplayReadBack.h"
#include "FormatDisplay.h"
#include "Separators.h"

namespace zumivo {
namespace {

double Sum(double a, double b) {
  return Store(Add(a, b));
}
double Quotient(double a, double b) {
  return Store(Divide(a, b));
}

// With the default separators.
std::string Shown(double value) {
  return FormatDisplay(value, Separators{});
}

TEST(FormatDisplay, ShowsTheBinaryValueThroughUpTo18Digits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {12, "12"},
      {1234.5, "1,234.5"},
      {-1234567.25, "-1,234,567.25"},
      {Sum(0.1, 0.2), "0.3"},
      {Sum(100.1, 0.2), "100.3"},
      {Quotient(1, 3), "0.33333333333333"},
      {Quotient(2, 3), "0.66666666666667"},
      {Quotient(1000, 3), "333.33333333333331"},
      {1234.5678, "1,234.56780000000003"},
      {123456.789, "123,456.789000000004"},
      // One rounding of the scaled value to extended, then to an integer:
      // the exact product, or one more rounding, would end in ...403.
      {5221.621430039474, "5,221.62143003947404"},
      {Sum(100.1, 200.2), "300.29999999999996"},  // half up on 18 digits, not the nearest 17
      {0.999999999999999, "1"},
      {0.07, "0.07"},
      {0.00001, "0.00001"},
      {1e15, "1,000,000,000,000,000"},
      {Quotient(1e15, 3), "333,333,333,333,333.312"},
      {123456789012345678.0, "123,456,789,012,345,680"},
      {999999999999999872.0, "999,999,999,999,999,872"},
      {1e18, "1E18"},
      {-1e20, "-1E20"},
      {1.5e20, "1.5E20"},
      {12345678901234567890.0, "1.23456789012346E19"},
      {9999999999999997952.0, "1E19"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {1e-14, "0.00000000000001"},
      {-7e-15, "-0.00000000000001"},
      {1e-15, "0.00000000000000"},
      {3e-15, "0.00000000000000"},
      {-3e-15, "0.00000000000000"},
      {9e-16, "0"},
      {std::numeric_limits<double>::denorm_min(), "0"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "INF"},
      {std::bit_cast<double>(0xFFF8000000000000ull), "NAN"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      // Carries of the cut: through every digit, and into a new group.
      {999.9999999999998863, "999.99999999999989"},  // 18 digits 999999999999999886
      {9.999999999999998, "10"},
      {-9.999999999999998, "-10"},
      {-99.99999999999998579, "-99.99999999999999"},
      {-0.9999999999999999, "-1"},
      {5.01e-15, "0.00000000000001"},  // a round-up at the very first digit
      {4.99e-15, "0.00000000000000"},
      {1e17, "100,000,000,000,000,000"},
      {123.0, "123"},
      {1234.0, "1,234"},
      // The estimate of the decimal exponent falls one short here (the value
      // lies between a power of ten and the next power of two), so the last
      // digit is taken off the 19 generated, rounded to nearest.
      {1023.9999999999999, "1,023.99999999999989"},
      {0x1.4b33d3ba8d781p+23, "10,852,841.8643605728"},
      {0x1.d38b2d8f3719ap+43, "16,064,677,968,312.8008"},
      {0x1.f53592f56f585p+328, "1.07057651082594E99"},
      {-0x1.c18fc5ca5e0d4p+817, "-1.53481385774473E246"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    EXPECT_EQ(Shown(c.value), c.text);
  }
}

TEST(FormatDisplay, WritesTheSeparatorsItIsGivenInBothForms) {
  struct Case {
    Separators separators;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {{".", ','}, 1234.5, "1.234,5"},
      {{".", ','}, 1.5e20, "1,5E20"},
      // Odd characters show any mix-up between the two.
      {{"~", '?'}, -1234567.25, "-1~234~567?25"},
      {{"~", '?'}, 1e-15, "0?00000000000000"},
      {{"~", '?'}, -1.25e300, "-1?25E300"},
      // French and Swiss German conventions: separators of three bytes.
      {{"\u202f", ','}, -1234567.25, "-1\u202f234\u202f567,25"},
      {{"\u2019", '.'}, 1234.5, "1\u2019234.5"},
      {{"\u2019", '.'}, 1.5e20, "1.5E20"},
      // The longest text, and a separator of the longest kind.
      {{"\U0001F4B0", ','},
       -1234567890123456.25,
       "-1\U0001F4B0234\U0001F4B0567\U0001F4B0890\U0001F4B0123\U0001F4B0456,25"},
  };
  for (const auto& [separators, value, text] : cases) {
    EXPECT_EQ(FormatDisplay(value, separators), text) << text;
  }
  static_assert(sizeof "-1\U0001F4B0234\U0001F4B0567\U0001F4B0890\U0001F4B0123\U0001F4B0456,25" -
                    1 ==
                kMaxDisplayBytes);
}

TEST(FormatDisplay, RandomDoublesStayShortAndReadBackCloseToTheirValue) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(random());
    const std::string text = Shown(v);
    ASSERT_LE(text.size(), kMaxDisplayLength) << text;
    ASSERT_EQ(text.find(' '), std::string::npos);
    if (!std::isfinite(v)) continue;
    ASSERT_TRUE(testing::ReadsBackCloseTo(text, v)) << v << " shown as " << text;
  }
}

TEST(FormatDisplay, IntegersUpToTwoToThe53AreExact) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t n = random() >> 11;
    std::string expected = std::to_string(n);
    for (int at = static_cast<int>(expected.size()) - 3; at > 0; at -= 3) expected.insert(at, ",");
    ASSERT_EQ(Shown(static_cast<double>(n)), expected);
    ASSERT_EQ(Shown(-static_cast<double>(n)), n == 0 ? "0" : "-" + expected);
  }
}

}  // namespace
}  // namespace zumivo
