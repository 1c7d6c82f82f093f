// The reading rule: the number at the start of a text, as the display and
// Paste read it.  It never depends on the process locale: "." is always the
// decimal point and there is no thousands separator.
//
//   "  12"        -> 12          "1,234"  -> 1          "1.2.3" -> 1.2
//   ".5"          -> 0.5         "-x"     -> -0         "0x10"  -> 0
//   "\t-3.25e2xyz"-> -325        "+INF"   -> +inf       "INF"   -> 0
//   "1e400"       -> +inf        "1e-400" -> 0          "9e4932" -> EOverflow
//
// Only the first 19 significant digits count (the rest are cut off, not
// rounded), the value is built in the extended format and then rounded to a
// double, so a text can read as the neighbour of its nearest double:
// "9007199254740993.0000000000001" reads as 9007199254740992.
#pragma once

#include <string_view>

#include "Separators.h"

namespace zumivo {

// Reads up to the first byte that cannot continue the number (a NUL byte
// included).  Throws EOverflow when the value overflows the extended range
// while it is built; returns 0 for a text that does not begin with a number.
double ReadNumber(std::string_view text);

// How the display and pasted texts are read: the text as written with the
// given separators, every thousands separator dropped wherever it stands and
// the decimal separator read as the reading rule's ".".  With the defaults
// "12,345,678" reads as 12345678 and "1,5" as 15; with "." and ",":
//   "1.234.567,5" -> 1234567.5      "1.2345" -> 12345      "1,5" -> 1.5
// and with U+202F and ",": "1\u202F234,5" -> 1234.5.  Reads the text in
// place, linear in the length.
double ReadSeparatedNumber(std::string_view text, const Separators& separators);

}  // namespace zumivo
