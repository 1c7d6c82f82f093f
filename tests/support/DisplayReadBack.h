// How close a display text must read back to the double it shows, read with
// the C library's strtold in full long-double range (the largest double's
// text lies above 2^1024, where the program's own reading gives infinity).
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

namespace zumivo::testing {

// The text without its thousands separators, read by strtold.
inline long double ReadBack(const std::string& text) {
  std::string plain;
  for (const char c : text) {
    if (c != ',') plain += c;
  }
  return std::strtold(plain.c_str(), nullptr);
}

// From 1e18 on the display has 15 significant digits; below, half a unit of
// the 14th decimal or of the 18th digit, plus the rounding of the generated
// digits.  v must be finite.
inline bool ReadsBackCloseTo(const std::string& text, double v) {
  const long double exact = v;
  const long double allowed =
      std::fabs(v) >= 1e18 ? std::fabs(exact) * 5.1e-15L : 0.51e-14L + std::fabs(exact) * 1.1e-17L;
  return std::fabs(ReadBack(text) - exact) <= allowed;
}

}  // namespace zumivo::testing
