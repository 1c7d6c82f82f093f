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
// Those are the texts with the default separators; any others are handed
// over as a value (Separators.h).
#pragma once

#include <cstddef>
#include <string>

#include "Separators.h"

namespace zumivo {

// The longest display text, in characters, and in UTF-8 bytes: at most
// five of its characters are thousands separators.
inline constexpr std::size_t kMaxDisplayLength = 25;
inline constexpr std::size_t kMaxDisplayBytes = kMaxDisplayLength + 5 * (kMaxCharacterBytes - 1);

// Writes the text into out (no terminating NUL) and returns its length in
// bytes.
std::size_t FormatDisplay(double value, const Separators& separators,
                          char (&out)[kMaxDisplayBytes]);

std::string FormatDisplay(double value, const Separators& separators);

}  // namespace zumivo
