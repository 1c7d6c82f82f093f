// 端数処理 against what a bookkeeper checks with a pencil: in random sessions
// (amounts with more decimals than shown, chains, percent, tax, memory,
// repeats, totals, pastes, corrections) the printed + and - lines since each
// start add up, as decimals, to every printed total, and every number on
// the tape is carried as printed.  And the rounding rule itself, by mode.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "CalculatorScript.h"
#include "DecimalSelector.h"
#include "ReadNumber.h"
#include "RoundingRule.h"
#include "TapeLineText.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

TEST(RoundingRule, RoundsTo15DigitsThenToTheDecimalsByTheMode) {
  struct Case {
    double x;
    Decimals decimals;
    Rounding rounding;
    double rounded;
  };
  const Case cases[] = {
      {2.675, Decimals::Two, Rounding::HalfAway, 2.68},  // stored just below 2.675
      {-2.675, Decimals::Two, Rounding::HalfAway, -2.68},
      {0.1 + 0.2, Decimals::Two, Rounding::Down, 0.3},  // 0.30000000000000004
      {0.7 - 0.4, Decimals::Two, Rounding::Up, 0.3},    // 0.29999999999999993
      {0.331, Decimals::Two, Rounding::Up, 0.34},
      {-0.331, Decimals::Two, Rounding::Up, -0.34},
      {0.339, Decimals::Two, Rounding::Down, 0.33},
      {-0.339, Decimals::Two, Rounding::Down, -0.33},
      {0.0001, Decimals::Two, Rounding::Up, 0.01},  // below the first place kept
      {0.0001, Decimals::Two, Rounding::HalfAway, 0},
      {-0.004, Decimals::Two, Rounding::HalfAway, 0},  // no -0
      {999.995, Decimals::Two, Rounding::HalfAway, 1000},
      {2.5, Decimals::Zero, Rounding::HalfAway, 3},
      {2.1, Decimals::Zero, Rounding::Up, 3},
      {2.9, Decimals::Zero, Rounding::Down, 2},
      {1.23456, Decimals::Four, Rounding::HalfAway, 1.2346},
      {1.23456, Decimals::Three, Rounding::Down, 1.234},
      {1.005, Decimals::Add, Rounding::HalfAway, 1.01},
      {1.0 / 3, Decimals::Full, Rounding::HalfAway, 1.0 / 3},  // the full display rounds nothing
      {1.0 / 3, Decimals::Two, Rounding::NoRounding, 1.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x));
    CalculatorOptions options;
    options.decimals = c.decimals;
    options.rounding = c.rounding;
    EXPECT_EQ(RoundAsShown(c.x, options), c.rounded);
    EXPECT_FALSE(std::signbit(RoundAsShown(c.x, options)) && c.rounded == 0);
  }
}

// The printed amount in units of the last decimal shown.
std::int64_t Units(const std::string& printed) {
  std::int64_t units = 0;
  bool negative = false;
  for (const char c : printed) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') units = units * 10 + (c - '0');
  }
  return negative ? -units : units;
}

std::string Exact(double value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string WithoutThousands(std::string text) {
  std::erase(text, ',');
  return text;
}

// Checks the tape as a pencil would; returns the first line that fails.
::testing::AssertionResult TapeAddsUp(const Calculator& calculator) {
  const Tape& tape = calculator.GetTape();
  const Decimals decimals = calculator.Options().decimals;
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < tape.Size(); ++i) {
    const TapeLine& line = tape[i];
    if (IsFailure(line.mark) || line.mark == TapeMark::Count || line.mark == TapeMark::NonAdd)
      continue;
    const std::string printed = TapeAmountText(line, Separators{}, decimals);
    if (ReadNumber(WithoutThousands(printed)) != line.amount) {
      return ::testing::AssertionFailure()
             << "line " << i << " prints " << printed << " but carries " << line.amount;
    }
    const std::int64_t units = Units(printed);
    switch (line.mark) {
      case TapeMark::Add: sum += units; break;
      case TapeMark::Subtract: sum -= units; break;
      case TapeMark::Pasted: sum = units; break;
      case TapeMark::Total:
      case TapeMark::TotalCleared:
      case TapeMark::AllClear:
        if (units != sum) {
          return ::testing::AssertionFailure() << "line " << i << " prints the total " << printed
                                               << " but its lines add up to " << sum << " units";
        }
        if (line.mark != TapeMark::Total) sum = 0;
        break;
      default: break;
    }
  }
  return ::testing::AssertionSuccess();
}

// A random session, as script words, one action at a time.
class SessionMaker {
 public:
  SessionMaker(std::uint32_t seed, int places) : rng_(seed), places_(places) {}

  // An amount with one to three decimals more than shown; in add mode,
  // often digits alone.
  std::string Amount(int wholeDigits = 4, bool addMode = false) {
    std::string text = Digits(1 + Pick(wholeDigits));
    if (!(addMode && Pick(2) == 0)) text += " . " + Digits(places_ + 1 + Pick(3));
    return text;
  }
  std::string Action(bool addMode) {
    switch (Pick(14)) {
      case 0:
      case 1:
      case 2: return Amount(4, addMode) + " +";
      case 3: return Amount(4, addMode) + " -";
      case 4: return "+";  // a repeat
      case 5: return Amount() + (Pick(2) ? " * " : " / ") + Amount(2) + (Pick(2) ? " +" : " -");
      case 6: return Amount() + " * " + Amount(2) + " Cmd:% +";
      case 7: return Amount(4, addMode) + (Pick(2) ? " Cmd:TaxIn +" : " Cmd:TaxOut -");
      case 8: return Amount(4, addMode) + (Pick(2) ? " Cmd:M+" : " Cmd:M-") + " Cmd:MR +";
      case 9: return "Total";
      case 10: return "Total Total Cmd:GT +";
      case 11: return Pick(4) == 0 ? "Esc" : "Total";
      case 12: return "Paste:" + std::to_string(Pick(100000)) + "." + std::to_string(Pick(1000));
      default: return Digits(6) + " Cmd:# " + Amount() + " +";
    }
  }
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  double Correction() { return static_cast<double>(Pick(1000000)) / 1000; }

 private:
  std::string Digits(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      text += static_cast<char>('0' + Pick(10));
    }
    return text;
  }

  std::mt19937 rng_;
  int places_;
};

TEST(RoundingProperty, ThePrintedLinesAddUpToEveryPrintedTotal) {
  constexpr const char* kSettings[] = {
      "Decimals:2 Round:h", "Decimals:2 Round:u", "Decimals:2 Round:d", "Decimals:0 Round:h",
      "Decimals:3 Round:u", "Decimals:4 Round:d", "Decimals:A Round:h", "Decimals:A Round:d"};
  std::uint32_t seed = 0;
  for (const char* setting : kSettings) {
    for (int session = 0; session < 40; ++session, ++seed) {
      ScriptedCalculator c;
      c.Run(setting);
      const bool addMode = c.calculator.Options().decimals == Decimals::Add;
      SessionMaker maker(seed, DecimalPlaces(c.calculator.Options().decimals));
      if (maker.Pick(2)) c.Run("Count");
      c.Run(maker.Pick(2) ? "Rate:8" : "Rate:10");
      std::string script = setting;
      for (int action = 0; action < 30; ++action) {
        if (maker.Pick(6) == 0 && c.calculator.GetTape().Size() > 0) {
          // A correction of some keyed line, when there is one.
          const std::size_t line = maker.Pick(c.calculator.GetTape().Size());
          const double amount = maker.Correction();
          if (c.calculator.CorrectLine(line, amount) == TapeEditRefusal::None)
            script += " [line " + std::to_string(line) + " to " + Exact(amount) + "]";
        } else {
          const std::string words = maker.Action(addMode);
          script += " " + words;
          c.Run(words);
        }
        ASSERT_TRUE(TapeAddsUp(c.calculator)) << "seed " << seed << ": " << script;
      }
    }
  }
}

}  // namespace
}  // namespace zumivo
