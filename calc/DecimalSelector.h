// The display text of a double under the decimal selector (小数点).
//
// Full is FormatDisplay as it has always been.  With 0, 2, 3 or 4 decimals
// the value is rounded twice, each time halves away from zero and on the
// double's exact decimal value (no binary rounding surprises): first to 15
// significant digits, the most a double holds faithfully, then to the chosen
// decimals.  So a keyed 2.675 (stored as 2.67499999999999982236431605997495353221893310546875)
// shows 2.68, and 40375.2 shows 40,375.20.  The integer digits are grouped
// with the separators handed in, as the full display groups them; a value
// rounded to zero shows no sign; from 10^18 on, and for INF and NAN, the
// text is the full display's.
//
//   Two:  2.675 -> "2.68"    -2.675 -> "-2.68"    0.005 -> "0.01"
//   Two:  1e15/3 -> "333,333,333,333,333.00"
//   Zero: 0.5 -> "1"         -0.4 -> "0"
//   Four: 0.1 + 0.2 -> "0.3000"
//
// Only the text changes: the calculator's values stay exact.
#pragma once

#include <string>

#include "CalculatorOptions.h"
#include "Separators.h"

namespace zumivo {

std::string FormatDisplay(double value, const Separators& separators, Decimals decimals);

// The number of decimals the setting shows; -1 for Full.
constexpr int DecimalPlaces(Decimals decimals) {
  return decimals == Decimals::Add ? 2 : static_cast<int>(decimals);
}

}  // namespace zumivo
