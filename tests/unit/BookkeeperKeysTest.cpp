// The bookkeeper's keys, a table per rule: add mode, rounding as shown, the
// item count, the grand total, the memory, percent, tax and the non-add
// number, and corrections that replay them as if keyed.  Each row keys a
// session and reads back the display, the tape and the registers.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "CalculatorScript.h"
#include "TapeLineText.h"
#include "TaxRate.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

// The shortest text that reads back as the double.
std::string Exact(double value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The tape as printed: "amount mark" lines joined by " | ".
std::string Printed(const Calculator& calculator) {
  const Tape& tape = calculator.GetTape();
  std::string out;
  for (std::size_t i = 0; i < tape.Size(); ++i) {
    if (i > 0) out += " | ";
    out += TapeAmountText(tape[i], Separators{}, calculator.Options().decimals, tape.Text(i)) +
           ' ' + std::string(MarkText(tape[i].mark));
  }
  return out;
}

// Every value the rules name, by the name a row gives it.
std::map<std::string, std::string> Values(const Calculator& calculator) {
  const CalculatorState& s = calculator.State();
  return {{"Sum", Exact(s.Sum)},
          {"Entry", Exact(s.Entry)},
          {"Last", Exact(s.LastResult)},
          {"Shown", s.ResultShown ? "1" : "0"},
          {"Op", std::to_string(static_cast<int>(s.PendingOp))},
          {"Keyed", s.KeyedSinceTotal ? "1" : "0"},
          {"M", Exact(s.Memory)},
          {"G", Exact(s.GrandTotal)},
          {"n", std::to_string(s.ItemCount)}};
}

struct Row {
  const char* script;
  const char* display;
  const char* tape;
  // "Name=value ..." for the values the row is about; the others are free.
  const char* values = "";
  const char* failure = nullptr;
};

void ExpectRow(const Row& r, ScriptedCalculator& c) {
  EXPECT_EQ(c.Display(), r.display);
  EXPECT_EQ(Printed(c.calculator), r.tape);
  const std::map<std::string, std::string> values = Values(c.calculator);
  std::istringstream expected(r.values);
  for (std::string pair; expected >> pair;) {
    const std::size_t equals = pair.find('=');
    ASSERT_NE(equals, std::string::npos) << pair;
    const auto it = values.find(pair.substr(0, equals));
    ASSERT_NE(it, values.end()) << pair;
    EXPECT_EQ(it->second, pair.substr(equals + 1)) << pair;
  }
}

void ExpectRows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.script);
    ScriptedCalculator c;
    const std::optional<std::string> failure = c.Run(r.script);
    EXPECT_EQ(failure.value_or(""), r.failure ? r.failure : "");
    ExpectRow(r, c);
  }
}

TEST(BookkeeperKeys, AddModeReadsDigitsAloneAsCentsWhereTheyAreAdded) {
  ExpectRows({
      {"Decimals:A 1 2 3 4 5 +", "123.45", "123.45 +", "Sum=123.45 Entry=123.45"},
      {"Decimals:A 1 Enter", "0.01", "0.01 +", "Sum=0.01"},
      {"Decimals:A 1 2 . 5 +", "12.50", "12.50 +", "Sum=12.5"},
      {"Decimals:A 1 2 5 -", "-1.25", "1.25 -", "Sum=-1.25"},
      // A repeat adds the amount as it was added, not read again.
      {"Decimals:A 1 2 5 + +", "2.50", "1.25 + | 1.25 +", "Sum=2.5"},
      // Multiplicands and multipliers are read as typed.
      {"Decimals:A 1 2 * 3 +", "36.00", "12.00 × | 3.00 = | 36.00 +", "Sum=36"},
      {"Decimals:A 5 + Total 7 +", "0.12", "0.05 + | 0.05 ◇ | 0.07 +", "Sum=0.12000000000000001"},
      // What + would add is what M+ adds.
      {"Decimals:A 1 2 5 Cmd:M+", "1.25", "1.25 M+", "M=1.25"},
      // 小数点 2 reads the digits as typed.
      {"Decimals:2 1 2 3 +", "123.00", "123.00 +", "Sum=123"},
  });
}

TEST(BookkeeperKeys, RoundingMakesThePrintedLinesAddUpToThePrintedTotal) {
  ExpectRows({
      // The session that did not add up: 表示のみ prints lines summing to
      // 40,378.22 and a total of 40,378.21.
      {"Decimals:2 4 0 3 7 5 . 2 + 1 / 3 + 2 . 6 7 5 + . 0 0 5 + Total", "40,378.21",
       "40,375.20 + | 1.00 ÷ | 3.00 = | 0.33 + | 2.68 + | 0.01 + | 40,378.21 ◇"},
      {"Decimals:2 Round:h 4 0 3 7 5 . 2 + 1 / 3 + 2 . 6 7 5 + . 0 0 5 + Total", "40,378.22",
       "40,375.20 + | 1.00 ÷ | 3.00 = | 0.33 + | 2.68 + | 0.01 + | 40,378.22 ◇",
       "Sum=40378.22 Entry=40378.22"},
      {"Decimals:2 Round:u 1 / 3 + Total", "0.34", "1.00 ÷ | 3.00 = | 0.34 + | 0.34 ◇",
       "Sum=0.34 Last=0"},
      {"Decimals:2 Round:u 1 / 3 -", "-0.34", "1.00 ÷ | 3.00 = | 0.34 -", "Sum=-0.34 Last=-0.34"},
      {"Decimals:2 Round:d 2 / 3 +", "0.66", "2.00 ÷ | 3.00 = | 0.66 +", "Sum=0.66"},
      {"Decimals:0 Round:h 2 . 5 + 2 . 5 + Total", "6", "3 + | 3 + | 6 ◇", "Sum=6"},
      {"Decimals:4 Round:d 2 . 1 2 3 4 9 * 2 +", "4.2468", "2.1234 × | 2.0000 = | 4.2468 +",
       "Sum=4.2468"},
      // The carried amount is the printed one, also as a multiplier.
      {"Decimals:2 Round:h 1 . 0 0 5 * 1 0 0 +", "101.00", "1.01 × | 100.00 = | 101.00 +"},
      {"Decimals:2 Round:h Paste:2.345 Total", "2.35", "2.35 P | 2.35 ◇", "Sum=2.35"},
      // A value rounded to nothing is nothing: no -0.
      {"Decimals:2 Round:h . 0 0 1 -", "0.00", "0.00 -", "Sum=0"},
      // The full display carries every digit whatever the mode.
      {"Decimals:F Round:h 1 / 3 +", "0.33333333333333", "1 ÷ | 3 = | 0.33333333333333 +",
       "Sum=0.3333333333333333"},
  });
}

TEST(BookkeeperKeys, ItemCountCountsTheAddedLinesUntilTheTotalIsSetAnew) {
  ExpectRows({
      {"Count 5 + 2 + 1 - Total Total", "0", "5 + | 2 + | 1 - | 3 件 | 6 ◇ | 3 件 | 6 *", "n=0"},
      {"Count 2 * 3 + Total", "6", "2 × | 3 = | 6 + | 1 件 | 6 ◇", "n=1"},
      {"Count 5 + + Total", "10", "5 + | 5 + | 2 件 | 10 ◇", "n=2"},
      // The 0 + after a total with nothing keyed is no item.
      {"Count Total +", "0", "0 件 | 0 ◇ | 0 +", "n=0"},
      {"Count 5 + Esc 2 + Total", "2", "5 + | 5 C | 2 + | 1 件 | 2 ◇", "n=1"},
      {"Count 5 + Paste:7 2 + Total", "9", "5 + | 7 P | 2 + | 1 件 | 9 ◇", "n=1"},
      // Off, the count goes on without its lines.
      {"5 + 3 + Total", "8", "5 + | 3 + | 8 ◇", "n=2"},
      {"Count 1 2 3 4 + Decimals:2 Total", "1,234.00", "1,234.00 + | 1 件 | 1,234.00 ◇"},
  });
}

TEST(BookkeeperKeys, GrandTotalGathersTheTotalsCleared) {
  ExpectRows({
      {"5 + Total Total 7 + Total Total Cmd:GT", "12", "5 + | 5 ◇ | 5 * | 7 + | 7 ◇ | 7 * | 12 G◇",
       "G=12 Entry=12 Shown=1 Op=0 Keyed=1"},
      {"5 + Total Total Cmd:GT Cmd:GT", "5", "5 + | 5 ◇ | 5 * | 5 G◇ | 5 G*", "G=0 Entry=5"},
      {"5 + Total Total Cmd:GT Cmd:GT Cmd:GT", "0", "5 + | 5 ◇ | 5 * | 5 G◇ | 5 G* | 0 G◇", "G=0"},
      // Only straight after GT does GT clear.
      {"5 + Total Total Cmd:GT 1 Cmd:GT", "5", "5 + | 5 ◇ | 5 * | 5 G◇ | 5 G◇", "G=5"},
      // The grand total shown is added like a keyed amount.
      {"5 + Total Total Cmd:GT +", "5", "5 + | 5 ◇ | 5 * | 5 G◇ | 5 +", "Sum=5 G=5"},
      // The first total and all clear leave it alone.
      {"5 + Total Cmd:GT", "0", "5 + | 5 ◇ | 0 G◇", "G=0 Sum=5 Op=0"},
      {"5 + Esc Total Total Cmd:GT", "0", "5 + | 5 C | 0 ◇ | 0 * | 0 G◇", "G=0"},
  });
}

TEST(BookkeeperKeys, MemoryAddsWhatPlusWouldAddAndRecallsAsIfKeyed) {
  ExpectRows({
      {"5 Cmd:M+ 2 Cmd:M+ 1 Cmd:M- Cmd:MR", "6", "5 M+ | 2 M+ | 1 M- | 6 ◇M",
       "M=6 Entry=6 Shown=1 Keyed=1 Sum=0"},
      {"2 * 3 Cmd:M+", "6", "2 × | 3 = | 6 M+", "M=6 Entry=6 Last=6 Op=0 Sum=0"},
      // MR keeps the chain open.
      {"4 Cmd:M+ 3 * Cmd:MR +", "12", "4 M+ | 3 × | 4 ◇M | 4 = | 12 +", "Sum=12"},
      {"4 Cmd:M+ Cmd:MC Cmd:MR", "0", "4 M+ | 4 *M | 0 ◇M", "M=0 Entry=0"},
      // After a total the amount at hand is the total.
      {"5 + Total Cmd:M+", "5", "5 + | 5 ◇ | 5 M+", "M=5 Op=0"},
      {"5 + Total Cmd:MR +", "5", "5 + | 5 ◇ | 0 ◇M | 0 +", "Sum=5 n=2"},
      {"Decimals:2 Round:h 1 / 3 Cmd:M+ Cmd:M+ Cmd:MR", "0.66",
       "1.00 ÷ | 3.00 = | 0.33 M+ | 0.33 M+ | 0.66 ◇M", "M=0.66"},
  });
}

TEST(BookkeeperKeys, PercentWorksOnThePendingMultiplyOrDivide) {
  ExpectRows({
      {"2 0 0 * 1 5 Cmd:%", "30", "200 × | 15 % | 30 =", "Entry=30 Last=30 Shown=1 Op=0"},
      {"3 0 / 2 0 0 Cmd:%", "15", "30 ÷ | 200 % | 15 =", "Entry=15 Last=15 Op=0"},
      {"2 0 0 * 1 5 Cmd:% +", "30", "200 × | 15 % | 30 = | 30 +", "Sum=30"},
      // Nothing to take a percentage of: nothing happens.
      {"1 5 Cmd:%", "15", "", "Entry=15 Shown=0 Op=0"},
      {"5 + Total Cmd:%", "5", "5 + | 5 ◇", "Op=9"},
      {"5 / 0 Cmd:%", "0", "5 ÷ | 0 による浮動小数点数除算. !", "Op=2", "EZeroDivide"},
      {"Decimals:2 Round:h 1 0 . 0 1 * 3 3 Cmd:%", "3.30",
       "10.01 × | 33.00 % | 3.30 =", "Entry=3.3"},
  });
}

TEST(BookkeeperKeys, TaxOnAndOffTheAmountAtHand) {
  ExpectRows({
      {"1 0 0 0 Cmd:TaxIn", "1,100", "1,000 税抜 | 100 税 | 1,100 税込",
       "Entry=1100 Last=1100 Shown=1 Op=0"},
      {"1 1 0 0 Cmd:TaxOut", "1,000", "1,100 税込 | 100 税 | 1,000 税抜", "Entry=1000"},
      {"Rate:8 1 0 8 0 Cmd:TaxOut", "1,000", "1,080 税込 | 80 税 | 1,000 税抜"},
      {"2 * 5 0 0 Cmd:TaxIn +", "1,100", "2 × | 500 = | 1,000 税抜 | 100 税 | 1,100 税込 | 1,100 +",
       "Sum=1100"},
      {"Decimals:0 Round:d Rate:8 9 9 9 Cmd:TaxIn", "1,078", "999 税抜 | 79 税 | 1,078 税込",
       "Entry=1078"},
      // The tax rounded, the price follows from it: the parts add up.
      {"Decimals:0 Round:h 1 0 0 0 Cmd:TaxOut", "909", "1,000 税込 | 91 税 | 909 税抜",
       "Entry=909"},
      {"Decimals:2 Round:h 6 . 0 5 Cmd:TaxOut", "5.50", "6.05 税込 | 0.55 税 | 5.50 税抜"},
      {"Decimals:2 Round:u Rate:8 1 . 2 3 Cmd:TaxIn", "1.33", "1.23 税抜 | 0.10 税 | 1.33 税込"},
  });
}

TEST(BookkeeperKeys, TaxRateIsReadWithTheReadingRule) {
  struct RateRow {
    const char* text;
    double rate;  // < 0: refused
  };
  const RateRow rows[] = {
      {"8", 8},       {"8.5", 8.5}, {" 10%", 10}, {"0", 0}, {"1000", 1000}, {"-0", 0},
      {"1000.5", -1}, {"-1", -1},   {"abc", -1},  {"", -1}, {"1e400", -1},  {"9e4932", -1},
  };
  for (const RateRow& r : rows) {
    SCOPED_TRACE(r.text);
    const auto rate = ReadTaxRate(r.text);
    if (r.rate < 0) {
      EXPECT_TRUE(std::holds_alternative<std::string_view>(rate));
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(rate));
      EXPECT_EQ(Exact(std::get<double>(rate)), Exact(r.rate));
    }
  }
}

TEST(BookkeeperKeys, NonAddPrintsTheTextAsTypedAndAddsNothing) {
  ExpectRows({
      {"0 0 1 2 Cmd:#", "", "0012 #", "Entry=0 Sum=0"},
      {"2 0 2 6 . 1 2 . 1 6 Cmd:#", "", "2026.12.16 #"},
      {"5 + 1 2 3 Cmd:# 7 +", "12", "5 + | 123 # | 7 +", "Sum=12 n=2"},
      {"Cmd:#", "", "", "Entry=0"},
      // The chain stays open across it.
      {"2 * 1 2 Cmd:# 3 +", "6", "2 × | 12 # | 3 = | 6 +", "Sum=6"},
  });
}

TEST(BookkeeperKeys, AFailureLeavesTheRegistersAsTheyWere) {
  constexpr double big = std::numeric_limits<double>::max();
  CalculatorState initial;
  initial.Memory = big;
  initial.Entry = big;
  ScriptedCalculator c(initial);
  EXPECT_EQ(c.Run("Cmd:M+"), "EOverflow");
  EXPECT_EQ(c.State().Memory, big);
  EXPECT_EQ(Printed(c.calculator), "浮動小数点数のオーバーフロー. !");
}

// A correction replays the commands after it as if the corrected amount had
// been keyed; the lines they print themselves stay results.
TEST(BookkeeperKeys, CorrectionsReplayTheCommandsAsIfKeyed) {
  struct Fix {
    const char* script;
    std::size_t line;
    double amount;  // NaN: the line must be refused as no keyed amount
    const char* tape;
    const char* values = "";
  };
  constexpr double refused = std::numeric_limits<double>::quiet_NaN();
  const Fix fixes[] = {
      {"5 Cmd:M+ 3 Cmd:M+", 0, 7, "7 M+ | 3 M+", "M=10"},
      {"2 0 0 * 1 5 Cmd:%", 1, 10, "200 × | 10 % | 20 =", "Entry=20"},
      {"1 0 0 0 Cmd:TaxIn", 0, 2000, "2,000 税抜 | 200 税 | 2,200 税込"},
      {"5 + 1 2 Cmd:# 3 +", 0, 6, "6 + | 12 # | 3 +", "Sum=9"},
      {"5 + Total Total Cmd:GT", 0, 6, "6 + | 6 ◇ | 6 * | 6 G◇", "G=6"},
      {"Count 5 + 2 + Total", 0, 4, "4 + | 2 + | 2 件 | 6 ◇", "n=2"},
      // A corrected amount stands as given; the digits keyed elsewhere are
      // still read as cents.
      {"Decimals:A 1 2 5 + 1 0 0 +", 0, 2, "2.00 + | 1.00 +", "Sum=3"},
      {"Decimals:A 1 2 5 + 1 0 0 +", 1, 3, "1.25 + | 3.00 +", "Sum=4.25"},
      {"Decimals:2 Round:h 1 / 3 Cmd:M+", 1, 6, "1.00 ÷ | 6.00 = | 0.17 M+", "M=0.17"},
      {"5 + 1 2 Cmd:#", 1, refused, "5 + | 12 #"},
      {"1 0 0 0 Cmd:TaxIn", 1, refused, "1,000 税抜 | 100 税 | 1,100 税込"},
      {"2 0 0 * 1 5 Cmd:%", 2, refused, "200 × | 15 % | 30 ="},
      {"5 Cmd:M+ Cmd:MR", 1, refused, "5 M+ | 5 ◇M"},
      {"5 + Total Total Cmd:GT Cmd:GT", 3, refused, "5 + | 5 ◇ | 5 * | 5 G◇ | 5 G*"},
      {"Count 5 + Total", 1, refused, "5 + | 1 件 | 5 ◇"},
  };
  for (const Fix& f : fixes) {
    SCOPED_TRACE(f.script);
    ScriptedCalculator c;
    c.Run(f.script);
    const TapeEditRefusal why = c.calculator.CorrectLine(f.line, f.amount);
    EXPECT_EQ(why, f.amount == f.amount ? TapeEditRefusal::None : TapeEditRefusal::NotKeyed);
    const std::string shown = c.Display();
    Row row{f.script, shown.c_str(), f.tape, f.values};
    ExpectRow(row, c);
  }
}

}  // namespace
}  // namespace zumivo
