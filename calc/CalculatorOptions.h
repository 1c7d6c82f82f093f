// The user's settings, as plain values the calculator works with.  The
// window offers them in its menu and keeps them between runs; the
// calculator only reads them, so every operation is a function of the
// state, these options and the display text.
#pragma once

#include <cstdint>

namespace zumivo {

// The decimal selector: Full is the display as it has always been (the
// binary value shows through, up to 18 significant digits); the others show
// every number with exactly that many decimals.  Add shows numbers as Two
// does, and reads an amount keyed as digits alone as cents (add mode).
enum class Decimals : std::int8_t { Full = -1, Zero = 0, Two = 2, Three = 3, Four = 4, Add = 'A' };

// 端数処理: NoRounding (表示のみ) rounds only the text shown; the others make
// every number the calculator carries the number as shown, rounded by the
// mode at the selector's decimals, so that the printed lines add up to the
// printed totals.
enum class Rounding : std::int8_t { NoRounding, HalfAway, Up, Down };

// 税率 as it is at first, in percent.
inline constexpr double kDefaultTaxRate = 10;

struct CalculatorOptions {
  // Repeat: after + or -, a second + or Enter adds the same amount again.
  bool repeat = true;
  // 数字キーで計算: the main keyboard's digits, its period and the typed
  // characters + - * / act as the keypad's keys.
  bool numberRow = false;
  Decimals decimals = Decimals::Full;
  Rounding rounding = Rounding::NoRounding;
  // 件数: a line holding the item count goes before every total's line.
  bool itemCount = false;
  double taxRate = kDefaultTaxRate;

  friend bool operator==(const CalculatorOptions&, const CalculatorOptions&) = default;
};

}  // namespace zumivo
