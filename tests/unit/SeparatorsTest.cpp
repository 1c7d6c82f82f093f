// Numbers written with other separators than "," and ".": the display and
// pasted texts read back as the numbers they show, the keypad point types
// the decimal separator, with the defaults nothing differs, and the
// separators are taken from the numeric conventions as documented.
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
// Odd characters as well as real ones, so that a mix-up of the two shows;
// French and Swiss German group with characters of three UTF-8 bytes.
const Locale kLocales[] = {
    {"defaults", {}},
    {"German", {".", ','}},
    {"Swiss, apostrophe", {"'", '.'}},
    {"French", {"\u202f", ','}},
    {"Swiss German", {"\u2019", '.'}},
    {"odd", {"~", '?'}},
};

TEST(Separators, ReadingDropsTheThousandsSeparatorAndTakesTheDecimalOneAsThePoint) {
  struct Case {
    Separators separators;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {{}, "12,345,678", 12345678},
      {{}, "1,5", 15},
      {{}, "1.234,5", 1.2345},
      {{}, ",,-,3,.,5", -3.5},
      {{},
       "1\xef\xbc\x8c"
       "5",
       1},  // a full-width comma is no separator
      {{".", ','}, "1.234.567,5", 1234567.5},
      {{".", ','}, "1.2345", 12345},
      {{".", ','}, "1,5", 1.5},
      {{".", ','}, " -0,25", -0.25},
      {{".", ','}, "1,2,3", 1.2},
      {{".", ','}, "1,5E20", 1.5e20},
      {{".", ','}, ".,.5", 0.5},
      {{".", ','}, "+INF", std::numeric_limits<double>::infinity()},
      {{"'", '.'}, "1'234.5", 1234.5},
      {{"'", '.'}, "1,234.5", 1},  // a comma is no separator here
      {{"~", '?'}, "1~234?5", 1234.5},
      {{"~", '?'}, "1.5", 1.5},  // only the decimal separator is mapped
      {{"~", '?'}, "~~~7~", 7},
      {{"\u202f", ','}, "-1\u202f234\u202f567,25", -1234567.25},
      {{"\u202f", ','}, "\u202f\u202f-\u202f1\u202f,\u202f5\u202f", -1.5},
      {{"\u202f", ','}, "1 234,5", 1},       // a plain space is no separator
      {{"\u202f", ','}, "1\u00a0234,5", 1},  // nor a no-break space
      {{"\u202f", ','},
       "1\xe2\x80"
       "234",
       1},  // nor the separator cut short
      {{"\u202f", ','}, "12\xe2\x80", 12},
      {{"\u2019", '.'}, "1\u2019234.5", 1234.5},
      {{"\u2019", '.'}, "1'234.5", 1},
      {{"\u2019", '.'}, "1\u2018234.5", 1},  // the neighbour differs in the last byte only
      {{"\u2019", '.'}, "+\u2019I\u2019N\u2019F", std::numeric_limits<double>::infinity()},
  };
  for (const auto& [separators, text, value] : cases) {
    EXPECT_EQ(ReadSeparatedNumber(text, separators), value)
        << text << " with '" << separators.Thousands() << "' '" << separators.Decimal() << "'";
  }
  EXPECT_THROW(ReadSeparatedNumber("9.000e4932", {".", ','}), EOverflow);
  EXPECT_EQ(ReadSeparatedNumber(std::string(16u << 20, '.') + "42", {".", ','}), 42);
  EXPECT_EQ(ReadSeparatedNumber(std::string(16u << 20, ',') + "42", {}), 42);
  std::string french;
  for (int i = 0; i < 1 << 20; ++i) french += "\u202f";
  EXPECT_EQ(ReadSeparatedNumber(french + "4\u202f2,5", {"\u202f", ','}), 42.5);
}

// Typed on the keypad, shown as a result, copied, pasted, and a result
// edited: under every pair of separators each step gives the same doubles as
// under the defaults, and the display is written with that pair.
TEST(Separators, TypedCopiedPastedAndEditedNumbersKeepTheirValue) {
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
    for (const auto& [keys, value] : cases) {
      SCOPED_TRACE(std::string(locale.name) + ": " + keys);
      ScriptedCalculator c;
      c.UseSeparators(locale.separators);
      c.Run(keys);
      std::string typed = keys;
      std::erase(typed, ' ');
      std::replace(typed.begin(), typed.end(), '.', locale.separators.Decimal());
      EXPECT_EQ(c.Display(), typed);
      EXPECT_EQ(c.State().Entry, value);

      c.Run("+");
      EXPECT_EQ(c.State().Sum, value);
      const std::string shown = FormatDisplay(value, locale.separators);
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
      reference.Run("Paste:" + FormatDisplay(value, Separators{}) + " End 5");
      EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Entry),
                std::bit_cast<std::uint64_t>(reference.State().Entry));
    }
  }
}

TEST(Separators, AResultEditedWithADigitReadsAsThousands) {
  struct Case {
    Separators separators;
    const char* shown;
  };
  const Case cases[] = {
      {{".", ','}, "1.2345"},
      {{"\u202f", ','}, "1\u202f2345"},
      {{"\u2019", '.'}, "1\u20192345"},
  };
  for (const auto& [separators, shown] : cases) {
    ScriptedCalculator c;
    c.UseSeparators(separators);
    c.Run("1 2 3 4 + End 5");
    EXPECT_EQ(c.Display(), shown);
    EXPECT_EQ(c.State().Entry, 12345);
    // Back over the 5 and the 4, then a point: "1 23,"-like texts read the
    // separator away and the point as the point.
    c.Run("Back Back Back . 5");
    EXPECT_EQ(c.State().Entry, 12.5) << c.Display();
  }
  ScriptedCalculator german;
  german.UseSeparators({".", ','});
  german.Run("Paste:1.234.567,5");
  EXPECT_EQ(german.State().Sum, 1234567.5);
  EXPECT_EQ(german.Display(), "1.234.567,5");
}

TEST(Separators, FromConventionsTakeTheDecimalMarkAlwaysAndAnyOneCharacterGrouping) {
  struct Case {
    const char* thousands;
    const char* decimal;
    const char* expectThousands;
    char expectDecimal;
  };
  const Case cases[] = {
      {".", ",", ".", ','},                 // de_DE
      {"\u202f", ",", "\u202f", ','},       // fr_FR: narrow no-break space
      {"\u2019", ".", "\u2019", '.'},       // de_CH: right single quotation mark
      {",", ".", ",", '.'},                 // hi_IN (grouped by threes there too)
      {"'", ".", "'", '.'},                 // an apostrophe
      {"\u00a0", ",", "\u00a0", ','},       // no-break space
      {" ", ",", " ", ','},                 // a plain space
      {"", ".", ",", '.'},                  // the C locale: no grouping at all
      {"", ",", ".", ','},                  // none beside a decimal comma
      {nullptr, nullptr, ",", '.'},         // nothing known
      {",", ",", ".", ','},                 // the same twice: the decimal mark wins
      {"..", ",", ".", ','},                // two characters
      {"\xa0", ",", ".", ','},              // a Latin-1 byte, not UTF-8
      {"\xe2\x80", ",", ".", ','},          // a cut UTF-8 sequence
      {"\xc0\xa0", ",", ".", ','},          // an overlong one
      {"\xed\xa0\x80", ",", ".", ','},      // a surrogate
      {"5", ".", ",", '.'},                 // a digit
      {"-", ".", ",", '.'},                 // a sign
      {"\u202f", "\u066b", "\u202f", '.'},  // an Arabic decimal mark: not ASCII
      {".", "e", ",", '.'},                 // a letter the reading rule takes
  };
  for (const auto& [thousands, decimal, expectThousands, expectDecimal] : cases) {
    const Separators s = SeparatorsFromConventions(thousands, decimal);
    EXPECT_EQ(s.Thousands(), expectThousands) << (thousands ? thousands : "null");
    EXPECT_EQ(s.Decimal(), expectDecimal) << (decimal ? decimal : "null");
  }
}

}  // namespace
}  // namespace zumivo
