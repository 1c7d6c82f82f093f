// The tape the keys write: which lines each key adds, and that the + and -
// lines rebuild the running total bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "Arithmetic.h"
#include "CalculatorScript.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

// "12 +", "-0 -", "EZeroDivide !": the shortest text that reads back as the
// amount (so -0 and 0 differ), then the mark; lines separated by " | ".
std::string Show(const Tape& tape) {
  std::string out;
  for (const TapeLine& line : tape.Lines()) {
    if (!out.empty()) out += " | ";
    if (IsFailure(line.mark)) {
      out += FailureClassName(line.mark);
    } else {
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, line.amount).ptr;
      out.append(buffer, end);
    }
    out += ' ';
    out += MarkText(line.mark);
  }
  return out;
}

struct Row {
  const char* script;
  const char* tape;
};

TEST(Tape, EachKeyPrintsWhatItDidToTheTotal) {
  const Row rows[] = {
      // Adding and subtracting: the amount as keyed, before its sign turns.
      {"1 2 + 3 4 +", "12 + | 34 +"},
      {"5 + + Enter", "5 + | 5 + | 5 +"},
      {"5 - -", "5 - | -5 -"},
      {"5 - Enter", "5 - | -5 +"},
      {"Repeat 5 + +", "5 + | 0 +"},
      {"Repeat 5 - -", "5 - | 0 -"},
      // Digits, Delete, Copy, Repeat and the other keys print nothing.
      {"1 . 5 Del Copy Repeat Back Home F5", ""},
      // Chains: each number the operator takes, the last one with "=", then
      // the chain's value as it went into the total.
      {"2 * 3 +", "2 × | 3 = | 6 +"},
      {"2 * 3 -", "2 × | 3 = | 6 -"},
      {"8 / 2 / 2 +", "8 ÷ | 2 ÷ | 2 = | 2 +"},
      {"2 * 3 / 4 Enter", "2 × | 3 ÷ | 4 = | 1.5 +"},
      {"2 * *", "2 × | 2 ×"},
      {"Repeat 2 * 3 + +", "2 × | 3 = | 6 + | 0 +"},
      {"2 * 3 + +", "2 × | 3 = | 6 + | 6 +"},
      // Total: shown, then cleared; + or - right after adds (subtracts) 0.
      {"1 0 + 2 * 3 + Total Total", "10 + | 2 × | 3 = | 6 + | 16 ◇ | 16 *"},
      {"7 + Right Left", "7 + | 7 ◇ | 7 *"},
      {"Total 5 Total", "0 ◇ | 0 *"},
      {"4 + Total +", "4 + | 4 ◇ | 0 +"},
      {"4 + Total -", "4 + | 4 ◇ | -0 -"},
      {"4 + Total 9 +", "4 + | 4 ◇ | 9 +"},
      {"4 + Total *", "4 + | 4 ◇ | 4 ×"},
      // Escape: the total it cleared; a pending chain goes on from 0.
      {"7 + Esc", "7 + | 7 C"},
      {"2 * Esc 3 +", "2 × | 0 C | 3 = | 0 +"},
      // Paste: the new total.
      {"Paste:1,234.5 2 +", "1234.5 P | 2 +"},
      {"Paste:abc", "0 P"},
      {"2 * Paste:10 3 +", "2 × | 10 P | 3 = | 6 +"},
      // Failures: the failure in place of the key's lines.
      {"6 / Del +", "6 ÷ | EZeroDivide !"},
      {"Esc / +", "0 C | 0 ÷ | EInvalidOp !"},
      {"Paste:1e308 Total * *",
       "9.999999999999998e+307 P | 9.999999999999998e+307 ◇ | 9.999999999999998e+307 × | EOverflow "
       "!"},
      {"Paste:1e308 Total * 9 +",
       "9.999999999999998e+307 P | 9.999999999999998e+307 ◇ | 9.999999999999998e+307 × | EOverflow "
       "!"},
      {"Paste:9e4932", "EOverflow !"},
      {"Paste:9e4932 Home 1", "EOverflow ! | EOverflow !"},  // the digit reads the pasted text
      // The chain's value can meet the total in an invalid sum: the chain
      // stays pending, so no "=" either.
      {"Paste:+INF Total * 1 -", "inf P | inf ◇ | inf × | EInvalidOp !"},
      // The total overflows at the end of a chain: the chain closed (its "="
      // line), the total kept its old value (no "+" line), and the failure.
      {"Paste:1e308 Total * 1 +",
       "9.999999999999998e+307 P | 9.999999999999998e+307 ◇ | 9.999999999999998e+307 × | 1 = | "
       "EOverflow !"},
      {"Paste:1e308 Total * 1 + +",
       "9.999999999999998e+307 P | 9.999999999999998e+307 ◇ | 9.999999999999998e+307 × | 1 = | "
       "EOverflow ! | EOverflow !"},
      {"Paste:1e308 Total * 1 + Total",
       "9.999999999999998e+307 P | 9.999999999999998e+307 ◇ | 9.999999999999998e+307 × | 1 = | "
       "EOverflow ! | "
       "9.999999999999998e+307 ◇"},
  };
  for (const Row& r : rows) {
    ScriptedCalculator c;
    c.Run(r.script);
    EXPECT_EQ(Show(c.calculator.GetTape()), r.tape) << r.script;
  }
}

TEST(Tape, ClearEmptiesItAndTheKeysGoOn) {
  ScriptedCalculator c;
  c.Run("1 + 2 +");
  c.calculator.GetTape().Clear();
  EXPECT_EQ(c.calculator.GetTape().Size(), 0u);
  c.Run("Total");
  EXPECT_EQ(Show(c.calculator.GetTape()), "3 ◇");
}

// The running total rebuilt from the tape alone, with the keypad's own
// extended add and subtract and store.
double Replay(const Tape& tape) {
  double total = 0;
  for (const TapeLine& line : tape.Lines()) {
    switch (line.mark) {
      case TapeMark::Add: total = Store(Add(total, line.amount)); break;
      case TapeMark::Subtract: total = Store(Subtract(total, line.amount)); break;
      case TapeMark::TotalCleared:
      case TapeMark::AllClear: total = 0; break;
      case TapeMark::Pasted: total = line.amount; break;
      default: break;
    }
  }
  return total;
}

std::string RandomWord(std::mt19937& random) {
  static const char* const kWords[] = {
      "0",
      "1",
      "2",
      "3",
      "5",
      "7",
      "9",
      ".",
      "+",
      "+",
      "-",
      "-",
      "*",
      "/",
      "Enter",
      "Del",
      "Esc",
      "Total",
      "Right",
      "Repeat",
      "Back",
      "Copy",
      "Ctrl",
      "F5",
      "Paste:1e308",
      "Paste:-1e308",
      "Paste:+INF",
      "Paste:-INF",
      "Paste:+NAN",
      "Paste:-NAN",
      "Paste:9e4932",
      "Paste:0.1",
      "Paste:-3.25",
      "Paste:1e-320",
      "Paste:1,234.5678",
      "Paste:abc",
      "Paste:1e18",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  return kWords[pick(random)];
}

// After every key of random sessions: the + and - lines rebuild the total bit
// for bit, the tape only grows, and a failure ends it with a line of its kind.
TEST(Tape, ReplayingTheTapeGivesTheRunningTotalAtEveryStep) {
  std::mt19937 random(20261215);
  std::size_t failures = 0, lines = 0;
  for (int session = 0; session < 300; ++session) {
    ScriptedCalculator c;
    std::vector<TapeLine> before;
    for (int step = 0; step < 200; ++step) {
      const std::string word = RandomWord(random);
      const std::optional<std::string> failure = c.Run(word);
      const Tape& tape = c.calculator.GetTape();
      ASSERT_EQ(std::bit_cast<std::uint64_t>(Replay(tape)),
                std::bit_cast<std::uint64_t>(c.State().Sum))
          << "session " << session << " step " << step << " " << word << ": " << Show(tape);
      ASSERT_GE(tape.Size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(tape[i].amount),
                  std::bit_cast<std::uint64_t>(before[i].amount));
        ASSERT_EQ(tape[i].mark, before[i].mark);
      }
      if (failure) {
        ASSERT_GT(tape.Size(), before.size()) << word;
        ASSERT_TRUE(IsFailure(tape[tape.Size() - 1].mark)) << word;
        ASSERT_EQ(FailureClassName(tape[tape.Size() - 1].mark), *failure) << word;
        ++failures;
      } else if (tape.Size() > 0 && tape.Size() > before.size()) {
        ASSERT_FALSE(IsFailure(tape[tape.Size() - 1].mark)) << word;
      }
      lines += tape.Size() - before.size();
      before = tape.Lines();
    }
  }
  // The sessions must have met failures and written lines to prove anything.
  EXPECT_GT(failures, 100u);
  EXPECT_GT(lines, 10000u);
}

}  // namespace
}  // namespace zumivo
