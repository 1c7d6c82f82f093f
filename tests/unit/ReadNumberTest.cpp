// The reading rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "MathErrors.h"
#include "ReadNumber.h"

namespace zumivo {
namespace {

using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}

TEST(ReadNumber, ReadsTheNumberAtTheStartOfAText) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"12", 12},
      {"  12", 12},
      {"00012", 12},
      {"1,234", 1},
      {"1234", 1234},
      {"12.5\r\n", 12.5},
      {"\r\n12", 12},
      {"\t\v\f 7", 7},
      {"1.", 1},
      {".5", 0.5},
      {".", 0},
      {"+", 0},
      {"1.2.3", 1.2},
      {"1e5", 100000},
      {"1E+5", 100000},
      {"1e", 1},
      {"1e-", 1},
      {"1e+x", 1},
      {"\t-3.25e2xyz", -325},
      {"0x10", 0},
      {"1E185", 1e185},
      {"+INF", kInf},
      {"+INFINITY", kInf},
      {"-INF", -kInf},
      {"INF", 0},
      {"NAN5", 0},
      {"inf", 0},
      {"+inf", 0},
      {"+IN", 0},
      {"\xef\xbc\x91\xef\xbc\x92", 0},  // full-width digits
      {"\x82\x50", 0},                  // the same in Shift_JIS
      {"1e400", kInf},
      {"1e5000", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0},
      {"1e-5000", 0},
      {"4.9e-324", 0},
      {"5e-324", std::numeric_limits<double>::denorm_min()},
      {"1.18e4932", kInf},
      {"1e99999999999999999999", kInf},
      {"1.7976931348623159e308", std::numeric_limits<double>::max()},  // top binade truncated
      {"1.7976931348623158e308", std::numeric_limits<double>::max()},
      {"9007199254740993.0000000000001", 9007199254740992.0},  // cut, not rounded
      {"0.00120", 0.0012},
      {"1234567890123456789012", 1234567890123456789e3},
      {"12\0"
       "34"s,
       12},  // reading stops at a NUL byte
      {"\0"
       "12"s,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Bits(ReadNumber(c.text)), Bits(c.value));
  }
}

TEST(ReadNumber, KeepsTheSignOfZeroAndNaN) {
  EXPECT_EQ(Bits(ReadNumber("-")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("-x")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("-IN")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("-0.000")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("-1e-5000")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("-1e-400")), Bits(-0.0));
  EXPECT_EQ(Bits(ReadNumber("+NAN")), 0x7FF8000000000000ull);
  EXPECT_EQ(Bits(ReadNumber("-NANxyz")), 0xFFF8000000000000ull);
}

TEST(ReadNumber, FailsOnlyWhenTheExtendedRangeOverflows) {
  EXPECT_THROW(ReadNumber("9e4932"), EOverflow);
  EXPECT_THROW(ReadNumber("1.2e4932"), EOverflow);
  EXPECT_THROW(ReadNumber("-1.2e4932"), EOverflow);
  EXPECT_THROW(ReadNumber("120e4930"), EOverflow);  // the digits move the value out of range
  EXPECT_EQ(ReadNumber("1.18e4932"), kInf);
  EXPECT_EQ(ReadNumber("1e4933"), kInf);                // out of range: no failure
  EXPECT_EQ(ReadNumber("0.00000012e4939"), kInf);       // the exponent alone decides the range
  EXPECT_EQ(ReadNumber(std::string(5000, '9')), kInf);  // too many digits: no failure
}

TEST(ReadNumber, RoundsTwiceAndCanLandOnTheNeighbourOfTheNearestDouble) {
  // The second: 10^237 built from 10^5 times 10^8, 10^32, 10^64 and 10^128
  // in that order; the same factors in another order read the nearest.
  for (const char* text : {"3343702508.997823", "8.98665673910e237"}) {
    SCOPED_TRACE(text);
    const double nearest = std::strtod(text, nullptr);
    EXPECT_EQ(Bits(ReadNumber(text)), Bits(nearest) - 1);
  }
}

TEST(ReadNumber, ShortDecimalsReadAsTheNearestDouble) {
  // Up to 19 significant digits and four decimals, no exponent: always the
  // nearest double, whatever the digits.
  std::mt19937_64 random(42);
  for (int i = 0; i < 300000; ++i) {
    const int decimals = static_cast<int>(random() % 5);
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string text;
    if (random() % 2) text += '-';
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (decimals > 0 && decimals < digits) text.insert(text.size() - decimals, ".");
    ASSERT_EQ(Bits(ReadNumber(text)), Bits(std::strtod(text.c_str(), nullptr))) << text;
  }
}

TEST(ReadNumber, TakesAnyBytesAndStopsAtANul) {
  // The bits read, or nothing for EOverflow; any other failure fails the test.
  const auto read = [](const std::string& text) -> std::optional<std::uint64_t> {
    try {
      return Bits(ReadNumber(text));
    } catch (const EOverflow&) {
      return std::nullopt;
    }
  };
  std::mt19937_64 random(99);
  for (int i = 0; i < 100000; ++i) {
    std::string text(random() % 24, '\0');
    for (char& c : text) c = "0123456789.eE+-INFA \t,\x80\xff\0"[random() % 22];
    EXPECT_EQ(read(text), read(text.substr(0, text.find('\0')))) << text;
  }
}

TEST(ReadNumber, ReadsLongTextsOfDigitsZerosAndSpace) {
  // 16 MB of digits, of zeros after a point, of white space: each is read
  // (and the digits past the 19th only move the point).
  const std::size_t size = 16u << 20;
  EXPECT_EQ(ReadNumber("1" + std::string(size, '0')), kInf);
  EXPECT_EQ(ReadNumber("0." + std::string(size, '0') + "1"), 0.0);
  EXPECT_EQ(ReadNumber(std::string(size, ' ') + "5"), 5.0);
  EXPECT_EQ(ReadNumber("0." + std::string(300, '0') + std::string(size, '2')),
            ReadNumber("2.222222222222222222e-301"));
}

}  // namespace
}  // namespace zumivo
