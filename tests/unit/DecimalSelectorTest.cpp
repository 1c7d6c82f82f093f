// The decimal selector: numbers shown with a fixed number of decimals,
// rounded on their exact decimal value, halves away from zero.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "DecimalSelector.h"
#include "FormatDisplay.h"
#include "ReadNumber.h"

namespace zumivo {
namespace {

TEST(DecimalSelector, RoundsTheExactValueTo15DigitsThenToTheDecimalsHalvesAwayFromZero) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    Decimals decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.675, Decimals::Two, "2.68"},  // stored just below 2.675
      {2.665, Decimals::Two, "2.67"},  // stored just above
      {0.005, Decimals::Two, "0.01"},
      {1.005, Decimals::Two, "1.01"},  // printf's %.2f gives 1.00
      {-2.675, Decimals::Two, "-2.68"},
      {999.995, Decimals::Two, "1,000.00"},
      {40375.20, Decimals::Two, "40,375.20"},
      {1e15 / 3, Decimals::Two, "333,333,333,333,333.00"},
      {0.1 + 0.2, Decimals::Two, "0.30"},
      {0.1 + 0.2, Decimals::Four, "0.3000"},
      {1e14 + 0.5, Decimals::Two, "100,000,000,000,001.00"},  // a tie at the 15th digit
      {2.0005, Decimals::Three, "2.001"},
      {123456789012345678.0, Decimals::Two, "123,456,789,012,346,000.00"},
      {999999999999999872.0, Decimals::Two, "1E18"},  // rounds up to 10^18
      {-999999999999999872.0, Decimals::Zero, "-1E18"},
      {1e18, Decimals::Two, "1E18"},
      {12345678901234567890.0, Decimals::Four, "1.23456789012346E19"},
      {0.5, Decimals::Zero, "1"},
      {2.5, Decimals::Zero, "3"},
      {-0.4, Decimals::Zero, "0"},  // a rounded zero has no sign
      {-0.004, Decimals::Two, "0.00"},
      {0.0, Decimals::Two, "0.00"},
      {-0.0, Decimals::Three, "0.000"},
      {5e-324, Decimals::Four, "0.0000"},
      {1234.5, Decimals::Zero, "1,235"},
      {kInf, Decimals::Two, "INF"},
      {-kInf, Decimals::Two, "INF"},
      {std::nan(""), Decimals::Four, "NAN"},
      {504.99 - 375 - 35 - 5 - 30 - 59.99, Decimals::Two, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDisplay(c.value, Separators{}) + " with " + std::to_string(int(c.decimals)));
    EXPECT_EQ(FormatDisplay(c.value, Separators{}, c.decimals), c.text);
  }
}

// A keyed amount in cents, and sums of them, show as exactly those cents:
// the bookkeeper's column.  The expected text is built from the integer.
std::string GroupedFixed(std::int64_t units, int places) {
  const bool negative = units < 0;
  std::string digits = std::to_string(negative ? -units : units);
  while (static_cast<int>(digits.size()) <= places) digits.insert(0, "0");
  const std::string fraction = digits.substr(digits.size() - std::size_t(places));
  digits.resize(digits.size() - std::size_t(places));
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  const bool zero = units == 0;
  return (negative && !zero ? "-" : "") + grouped + (places > 0 ? "." + fraction : "");
}

TEST(DecimalSelector, KeyedAmountsAndTheirSumsShowAsKeyed) {
  std::mt19937_64 random(14);
  for (const Decimals decimals : {Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four}) {
    const int places = DecimalPlaces(decimals);
    std::uniform_int_distribution<std::int64_t> units(-10'000'000'000'000, 10'000'000'000'000);
    for (int i = 0; i < 20000; ++i) {
      const std::int64_t a = units(random) / (i % 7 == 0 ? 1 : 1000000);
      const std::int64_t b = units(random) / 1000000;
      const std::string keyedA = GroupedFixed(a, places);
      const double valueA = ReadSeparatedNumber(keyedA, Separators{});
      ASSERT_EQ(FormatDisplay(valueA, Separators{}, decimals), keyedA);
      // The sum as the calculator makes it, in the extended format.
      const double sum =
          static_cast<double>(static_cast<long double>(valueA) +
                              ReadSeparatedNumber(GroupedFixed(b, places), Separators{}));
      ASSERT_EQ(FormatDisplay(sum, Separators{}, decimals), GroupedFixed(a + b, places)) << keyedA;
    }
  }
}

TEST(DecimalSelector, FullIsTheDisplayAsEver) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 100000; ++i) {
    const double v = std::bit_cast<double>(random());
    ASSERT_EQ(FormatDisplay(v, Separators{}, Decimals::Full), FormatDisplay(v, Separators{}));
  }
}

}  // namespace
}  // namespace zumivo
