// The tape file: what is saved reads back bit for bit, a file that is no
// tape (or is cut short) is refused whole, and figures that do not add up
// are named by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "CalculatorScript.h"
#include "TapeFileText.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

std::string FileOf(const Tape& tape, Decimals decimals = Decimals::Full,
                   const Separators& separators = Separators{}) {
  std::string text;
  for (std::size_t i = 0; i < tape.Size(); ++i)
    AppendTapeFileLine(text, tape[i], tape.Extra(i), separators, decimals);
  return text;
}

TEST(TapeFileText, ASavedTapeReadsBackBitForBit) {
  ScriptedCalculator c;
  c.Run("1 2 . 5 + 3 - 2 * 3 / 4 + Total Total Paste:0.1 Paste:1e308 Total * * 6 / Del + 7 Esc");
  c.Run("Paste:-0 Paste:+INF Total");
  Tape& tape = c.calculator.GetTape();
  ASSERT_GT(tape.Size(), 15u);
  tape.SetNote(0, "家賃\ttab\nnew line \\ back");
  tape.SetNote(3, "taxi");
  // Saved under each decimals setting, the amounts read back exact all the
  // same, and the shown amounts agree with their bits.
  const struct {
    Decimals decimals;
    std::string firstAmount;
  } settings[] = {{Decimals::Full, "12.5"},
                  {Decimals::Zero, "13"},
                  {Decimals::Two, "12.50"},
                  {Decimals::Three, "12.500"},
                  {Decimals::Four, "12.5000"}};
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.firstAmount);
    std::string text = FileOf(tape, setting.decimals);
    AppendTapeFileDivider(text, "2026-12-16 14:05");
    text += FileOf(tape, setting.decimals);
    const OpenedTape opened = ReadTapeFile(text, Separators{});
    ASSERT_EQ(opened.refusal, "");
    EXPECT_EQ(opened.disagreements, std::vector<std::string>{});
    ASSERT_EQ(opened.runs.size(), 2u);
    EXPECT_EQ(opened.labels, (std::vector<std::string>{"2026-12-16 14:05", ""}));
    for (const KeptRun& run : opened.runs) {
      ASSERT_EQ(run.lines.size(), tape.Size());
      for (std::size_t i = 0; i < tape.Size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(run.lines[i].amount),
                  std::bit_cast<std::uint64_t>(tape[i].amount))
            << i;
        EXPECT_EQ(run.lines[i].mark, tape[i].mark) << i;
        const auto it = run.extras.find(i);
        EXPECT_EQ(it == run.extras.end() ? "" : it->second.note, tape.Note(i)) << i;
      }
    }
    // A person reads the first three columns as the display shows them.
    EXPECT_TRUE(text.starts_with(setting.firstAmount +
                                 "\t+\t家賃\\ttab\\nnew line \\\\ back\t4029000000000000\n"))
        << text;
  }
}

TEST(TapeFileText, ACorrectedLineKeepsTheAmountFirstKeyed) {
  std::string text;
  const TapeLineExtra corrected{"fixed", true, 4.0, {}};
  AppendTapeFileLine(text, {5, TapeMark::Add}, &corrected, Separators{}, Decimals::Full);
  const OpenedTape opened = ReadTapeFile(text, Separators{});
  ASSERT_EQ(opened.refusal, "");
  const TapeLineExtra& extra = opened.runs.at(0).extras.at(0);
  EXPECT_TRUE(extra.corrected);
  EXPECT_EQ(extra.originalAmount, 4.0);
  EXPECT_EQ(extra.note, "fixed");
}

bool HasAsciiLetters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(TapeFileText, WhatIsNoWholeTapeIsRefusedWhole) {
  const struct {
    std::string text;
    const char* refusal;
  } cases[] = {
      {"", "空のファイルです"},
      {"12\t+\t\t4028000000000000", "最後の行が途中で切れています"},
      {"12\t+\t\t4028000000000000\n5\t+\t\t40140000", "最後の行が途中で切れています"},
      {"Dear diary,\n", "1 行目: タブで区切られた 4 つの列がありません"},
      {"12\t+\t\n", "1 行目: タブで区切られた 4 つの列がありません"},
      {"12\t+\t\t4028000000000000\n12\t+\t\tzz28000000000000\n",
       "2 行目: 4 列目に正確な金額がありません"},
      {"12\t?\t\t4028000000000000\n", "1 行目: 知らない記号があります"},
      {"0\t!\t\t0000000000000000\n", "1 行目: 知らない記号があります"},
      {"12\t+\ta\\q\t4028000000000000\n", "1 行目: メモのエスケープが壊れています"},
      {"12\t+\t\t4028000000000000/bogus\n", "1 行目: 正確な金額に知らない追記があります"},
      {std::string(kMaxTapeFileBytes + 1, '\n'), "テープとしては大きすぎます"},
  };
  for (const auto& c : cases) {
    const OpenedTape opened = ReadTapeFile(c.text, Separators{});
    EXPECT_EQ(opened.refusal, c.refusal) << c.text.substr(0, 80);
    EXPECT_TRUE(opened.runs.empty()) << c.text.substr(0, 80);
    // The window shows the reason inside a Japanese sentence.
    EXPECT_FALSE(HasAsciiLetters(opened.refusal)) << opened.refusal;
  }
}

// The 計 a printed run ends with, and what a file's totals are checked
// against, by one rule: a * line (the total shown again) clears it too.
TEST(TapeFileText, TheRunningTotalFollowsEveryKindOfLine) {
  using M = TapeMark;
  struct Case {
    const char* name;
    std::vector<TapeLine> lines;
    bool adds;  // false: it overflows
    double total;
  } cases[] = {
      {"+ and -", {{5, M::Add}, {3, M::Subtract}}, true, 2},
      {"a total shown twice clears it",
       {{5, M::Add}, {5, M::Total}, {5, M::TotalCleared}, {3, M::Add}},
       true,
       3},
      {"C clears it", {{5, M::Add}, {5, M::AllClear}, {2, M::Add}}, true, 2},
      {"P sets it", {{5, M::Add}, {7, M::Pasted}, {1, M::Add}}, true, 8},
      {"× and = lines leave it", {{2, M::Multiply}, {4, M::Equals}, {8, M::Add}}, true, 8},
      {"overflow", {{1e308, M::Add}, {1e308, M::Add}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double total = -1;
    ASSERT_EQ(RunningTotal(c.lines, total), c.adds);
    if (c.adds) {
      EXPECT_EQ(total, c.total);
    }
  }
  // The file's totals agree under the same rule, and under 端数処理, where
  // 0.1 + 0.2 is carried as 0.3, not as the sum's double 0.30000000000000004.
  for (const char* script :
       {"5 + Total Total 3 + Total", "Decimals:2 Round:h . 1 + . 2 + Total Total 1 / 3 + Total"}) {
    SCOPED_TRACE(script);
    ScriptedCalculator c;
    c.Run(script);
    EXPECT_EQ(ReadTapeFile(FileOf(c.calculator.GetTape()), Separators{}).disagreements,
              std::vector<std::string>{});
  }
}

TEST(TapeFileText, FiguresThatDoNotAddUpAreNamedByLine) {
  ScriptedCalculator c;
  c.Run("1 0 + 2 0 + Total Total 5 + Total");
  std::string text = FileOf(c.calculator.GetTape());
  // Line 2: 20 becomes 21 in its exact bits, the shown amount left as it was.
  const std::string twenty = "20\t+\t\t4034000000000000\n";
  const std::size_t at = text.find(twenty);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, twenty.size(), "20\t+\t\t4035000000000000\n");
  const OpenedTape opened = ReadTapeFile(text, Separators{});
  ASSERT_EQ(opened.refusal, "");
  EXPECT_EQ(opened.disagreements,
            (std::vector<std::string>{"2 行目: 表示された金額が 21 ではありません",
                                      "3 行目: 合計は 30 ですが、上の行を足すと 31 です",
                                      "4 行目: 合計は 30 ですが、上の行を足すと 31 です"}));
}

// A tape saved under one numeric convention and opened under another: the
// shown amounts are the same numbers with other separators, which is no
// disagreement (with 0 decimals too); other digits, or a separator that
// stands for two different ones, still are.
TEST(TapeFileText, ATapeSavedUnderOtherSeparatorsAgrees) {
  ScriptedCalculator c;
  c.Run("1 2 3 4 5 6 7 . 2 5 + 9 8 7 6 + 0 . 5 - Total 1 0 0 0 / 3 + Total");
  const Tape& tape = c.calculator.GetTape();
  const Separators conventions[] = {Separators{}, Separators("\u202f", ','), Separators(".", ','),
                                    Separators("\u2019", '.')};
  for (const Separators& saved : conventions) {
    for (const Decimals decimals : {Decimals::Full, Decimals::Two}) {
      const std::string text = FileOf(tape, decimals, saved);
      for (const Separators& reading : conventions) {
        SCOPED_TRACE(text);
        const OpenedTape opened = ReadTapeFile(text, reading);
        ASSERT_EQ(opened.refusal, "");
        EXPECT_EQ(opened.disagreements, std::vector<std::string>{});
      }
    }
  }
  const struct {
    std::string shown;
    bool agrees;
  } firstAmounts[] = {
      {"1.234.567,25", true},  {"1 234 567,25", true},  {"1'234'567.25", true},
      {"1.234.567,35", false}, {"1.234.567.25", false}, {"1,234.567,25", false},
      {"1.234.567,2", false},  {"1234567,25", false},   {"1.234.567", true},
  };
  const std::string file = FileOf(tape);
  const std::string first = "1,234,567.25\t";
  ASSERT_TRUE(file.starts_with(first)) << file;
  for (const auto& row : firstAmounts) {
    SCOPED_TRACE(row.shown);
    const OpenedTape opened = ReadTapeFile(row.shown + "\t" + file.substr(first.size()), {});
    ASSERT_EQ(opened.refusal, "");
    EXPECT_EQ(opened.disagreements.empty(), row.agrees);
  }
}

}  // namespace
}  // namespace zumivo
