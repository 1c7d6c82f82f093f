// Numbers written with other separators than "," and ".": the display and
// pasted texts read back as the numbers they show, the keypad point types
// the decimal separator, and with the defaults nothing differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "CalculatorScript.h"
#include "FormatDisplay.h"
#include "ReadNumber.h"
#include "Separators.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

struct Locale {
  const char* name;
  Separators separators;
};
// Odd characters as well as real ones, so that a mix-up of the two shows.
const Locale kLocales[] = {
    {"defaults", {}},
    {"German", {'.', ','}},
    {"Swiss", {'\'', '.'}},
    {"odd", {'~', '?'}},
};

class OtherSeparators : public ::testing::Test {
 protected:
  void TearDown() override { SetSeparators(Separators{}); }
};

TEST_F(OtherSeparators, ReadingDropsTheThousandsSeparatorAndTakesTheDecimalOneAsThePoint) {
  struct Case {
    Separators separators;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {{}, "12,345,678", 12345678},
      {{}, "1,5", 15},
      {{}, "1.234,5", 1.2345},
      {{'.', ','}, "1.234.567,5", 1234567.5},
      {{'.', ','}, "1.2345", 12345},
      {{'.', ','}, "1,5", 1.5},
      {{'.', ','}, " -0,25", -0.25},
      {{'.', ','}, "1,2,3", 1.2},
      {{'.', ','}, "1,5E20", 1.5e20},
      {{'.', ','}, ".,.5", 0.5},
      {{'.', ','}, "+INF", std::numeric_limits<double>::infinity()},
      {{'\'', '.'}, "1'234.5", 1234.5},
      {{'\'', '.'}, "1,234.5", 1},  // a comma is no separator here
      {{'~', '?'}, "1~234?5", 1234.5},
      {{'~', '?'}, "1.5", 1.5},  // only the decimal separator is mapped
      {{'~', '?'}, "~~~7~", 7},
  };
  for (const auto& [separators, text, value] : cases) {
    EXPECT_EQ(ReadSeparatedNumber(text, separators), value)
        << text << " with '" << separators.thousands << "' '" << separators.decimal << "'";
  }
  EXPECT_THROW(ReadSeparatedNumber("9.000e4932", {'.', ','}), EOverflow);
  EXPECT_EQ(ReadSeparatedNumber(std::string(16u << 20, '.') + "42", {'.', ','}), 42);
}

// Typed on the keypad, shown as a result, copied, pasted, and a result
// edited: under every pair of separators each step gives the same doubles as
// under the defaults, and the display is written with that pair.
TEST_F(OtherSeparators, TypedCopiedPastedAndEditedNumbersKeepTheirValue) {
  struct Case {
    const char* keys;  // keypad keys, "." the decimal key
    double value;
  };
  const Case cases[] = {
      {"1 2 3 4 5 6 7 . 5", 1234567.5},         {"0 . 2 5", 0.25},
      {"1 2 3 4 . 5 6 7 8", 1234.5678},         {"1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 1e20},
      {". 0 0 0 0 0 0 0 0 0 0 0 0 0 1", 1e-14},
  };
  for (const Locale& locale : kLocales) {
    SetSeparators(locale.separators);
    for (const auto& [keys, value] : cases) {
      SCOPED_TRACE(std::string(locale.name) + ": " + keys);
      ScriptedCalculator c;
      c.Run(keys);
      std::string typed = keys;
      std::erase(typed, ' ');
      std::replace(typed.begin(), typed.end(), '.', locale.separators.decimal);
      EXPECT_EQ(c.Display(), typed);
      EXPECT_EQ(c.State().Entry, value);

      c.Run("+");
      EXPECT_EQ(c.State().Sum, value);
      const std::string shown = FormatDisplay(value);
      EXPECT_EQ(c.Display(), shown);

      c.Run("Copy");
      EXPECT_EQ(c.box.Clipboard(), shown);
      c.Run("Esc");
      c.calculator.Paste();
      EXPECT_EQ(c.Display(), shown);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Sum), std::bit_cast<std::uint64_t>(value));

      // A digit typed after the result (its protection ended with End)
      // joins the number shown, separators and all.
      c.Run("End 5");
      EXPECT_EQ(c.Display(), shown + "5");
      ScriptedCalculator reference;
      SetSeparators(Separators{});
      reference.Run("Paste:" + FormatDisplay(value) + " End 5");
      SetSeparators(locale.separators);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Entry),
                std::bit_cast<std::uint64_t>(reference.State().Entry));
    }
  }
}

TEST_F(OtherSeparators, AGermanResultEditedWithADigitReadsAsThousands) {
  SetSeparators(Separators{'.', ','});
  ScriptedCalculator c;
  c.Run("1 2 3 4 + End 5");
  EXPECT_EQ(c.Display(), "1.2345");
  EXPECT_EQ(c.State().Entry, 12345);
  c.Run("Paste:1.234.567,5");
  EXPECT_EQ(c.State().Sum, 1234567.5);
  EXPECT_EQ(c.Display(), "1.234.567,5");
}

}  // namespace
}  // namespace zumivo
