// 端数処理: the number the calculator carries is the number it shows.  With a
// rounding mode and fixed decimals, every amount an operator key uses and
// every result is replaced by
//
//   R(x) = x rounded to 15 significant digits (halves away from zero, as the
//          display rounds), then to the setting's decimals by the mode, then
//          read back with the reading rule,
//
// so the printed + and - lines add up exactly to each printed total:
//
//   two decimals, 四捨五入:  2.675 -> 2.68   1/3 -> 0.33   0.005 -> 0.01
//   two decimals, 切り上げ:  0.331 -> 0.34   -0.331 -> -0.34
//   two decimals, 切り捨て:  0.339 -> 0.33
//
// A value rounded to nothing is +0.  Without a mode, or with the full
// display, R(x) is x itself, bit for bit.
//
// A sum or difference of two numbers carried as shown has, exactly, no more
// decimals than shown; its double differs from that only by binary noise,
// which cancellation (7478.05 - 7564.97) lifts into the 15 digits kept.
// 切り上げ and 切り捨て would turn that noise into a whole unit of the last
// place (-86.93 for -86.92), and the lines would no longer add up, so sums
// and differences are rounded to the nearest whatever the mode: for them
// every mode gives the same number, the exact one.
#pragma once

#include "CalculatorOptions.h"

namespace zumivo {

constexpr bool RoundingInEffect(const CalculatorOptions& options) {
  return options.rounding != Rounding::NoRounding && options.decimals != Decimals::Full;
}

// Throws EOverflow when a finite x rounds beyond the largest double.
double RoundAsShown(double x, const CalculatorOptions& options);
// For a sum or difference of numbers carried as shown.
double RoundSumAsShown(double x, const CalculatorOptions& options);

}  // namespace zumivo
