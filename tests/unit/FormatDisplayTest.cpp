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

class FormatDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSeparators(Separators{}); }
  void TearDown() override { SetSeparators(Separators{}); }
};

TEST_F(FormatDisplayTest, ShowsTheBinaryValueThroughUpTo18Digits) {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    EXPECT_EQ(FormatDisplay(c.value), c.text);
  }
}

TEST_F(FormatDisplayTest, UsesTheCurrentSeparatorsInBothForms) {
  SetSeparators(Separators{'.', ','});
  EXPECT_EQ(FormatDisplay(1234.5), "1.234,5");
  EXPECT_EQ(FormatDisplay(1.5e20), "1,5E20");
  // Odd characters show any mix-up between the two.
  SetSeparators(Separators{'~', '?'});
  EXPECT_EQ(FormatDisplay(-1234567.25), "-1~234~567?25");
  EXPECT_EQ(FormatDisplay(1e-15), "0?00000000000000");
  EXPECT_EQ(FormatDisplay(-1.25e300), "-1?25E300");
}

TEST(SeparatorsFromConventions, TakesOnlyTwoDistinctSingleAsciiCharacters) {
  struct Case {
    const char* thousands;
    const char* decimal;
    char expectThousands, expectDecimal;
  };
  const Case cases[] = {
      {".", ",", '.', ','},     {"'", ".", '\'', '.'},     {"", ".", ',', '.'},
      {nullptr, ".", ',', '.'}, {"\u00a0", ",", ',', '.'},  // no-break space: two bytes
      {",", ",", ',', '.'},     {"..", ",", ',', '.'},     {" ", ",", ' ', ','},
      {"\xa0", ",", ',', '.'},  // no-break space of an ISO-8859 locale: one high byte
  };
  for (const Case& c : cases) {
    const Separators s = SeparatorsFromConventions(c.thousands, c.decimal);
    EXPECT_EQ(s.thousands, c.expectThousands) << (c.thousands ? c.thousands : "null");
    EXPECT_EQ(s.decimal, c.expectDecimal) << (c.decimal ? c.decimal : "null");
  }
}

TEST_F(FormatDisplayTest, RandomDoublesStayShortAndReadBackCloseToTheirValue) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::bit_cast<double>(random());
    const std::string text = FormatDisplay(v);
    ASSERT_LE(text.size(), kMaxDisplayLength) << text;
    ASSERT_EQ(text.find(' '), std::string::npos);
    if (!std::isfinite(v)) continue;
    ASSERT_TRUE(testing::ReadsBackCloseTo(text, v)) << v << " shown as " << text;
  }
}

TEST_F(FormatDisplayTest, IntegersUpToTwoToThe53AreExact) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t n = random() >> 11;
    std::string expected = std::to_string(n);
    for (int at = static_cast<int>(expected.size()) - 3; at > 0; at -= 3) expected.insert(at, ",");
    ASSERT_EQ(FormatDisplay(static_cast<double>(n)), expected);
    ASSERT_EQ(FormatDisplay(-static_cast<double>(n)), n == 0 ? "0" : "-" + expected);
  }
}

}  // namespace
}  // namespace zumivo
