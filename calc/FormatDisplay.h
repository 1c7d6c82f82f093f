// The display text of a double: the pattern "#,##0.##############", that is
// grouped integer digits, at most 14 decimals and at most 18 significant
// digits, with an exponent form from 10^18 on.  It works in the extended
// format, so the binary value shows through:
//
//   1234.5678        -> "1,234.56780000000003"
//   1000.0 / 3       -> "333.33333333333331"
//   0.1 + 0.2        -> "0.3"
//   1e15 / 3         -> "333,333,333,333,333.312"
//   3e-15            -> "0.00000000000000"    (a rounded zero: no sign)
//   1e18             -> "1E18"
//   12345678901234567890.0 -> "1.23456789012346E19"
//   ±inf, NaN        -> "INF", "NAN"
//
// The separators are the current process-wide ones (Separators.h).
#pragma once

#include <cstddef>
#include <string>

namespace zumivo {

// The longest display text, in characters.
inline constexpr std::size_t kMaxDisplayLength = 25;

// Writes the text into out (no terminating NUL) and returns its length.
std::size_t FormatDisplay(double value, char (&out)[kMaxDisplayLength]);

std::string FormatDisplay(double value);

}  // namespace zumivo
