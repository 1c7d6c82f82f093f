// Any double's display text, under any of a few separators, against answers
// found another way:
// - the same text with the default separators, each separator put back in
//   its place, and thousands grouped by threes;
// - at most kMaxDisplayLength characters, only the display's characters;
// - read back by the program's own reading rule it is the same double
//   wherever all 18 digits show (1000 <= |v| < 10^18);
// - read back by the C library (strtold, correctly rounded) it lies within
//   0.6 units of its 18th digit from the double there, and within the
//   display's documented closeness everywhere.  The 18 digits are rounded
//   to nearest from an image of the double that is off by at most one
//   rounding to extended (the powers of ten used there are exact), so
//   0.5 + 0.06 covers them; a digit truncated instead of rounded shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayReadBack.h"
#include "FormatDisplay.h"
#include "FuzzSeparators.h"
#include "ReadNumber.h"

namespace {

using zumivo::Separators;

void Fail(const char* what, double v, const std::string& text) {
  std::fprintf(stderr, "%s: %a shown as '%s'\n", what, v, text.c_str());
  std::abort();
}

// The text written with separators, turned back into the default ones; and
// whether every group of thousands has three digits.
bool WithDefaultSeparators(const std::string& text, const Separators& s, std::string& plain) {
  const std::string_view thousands = s.Thousands();
  int digitsSinceSeparator = -1;  // -1: no separator yet
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, thousands.size(), thousands) == 0) {
      if (digitsSinceSeparator >= 0 && digitsSinceSeparator != 3) return false;
      digitsSinceSeparator = 0;
      plain += ',';
      i += thousands.size();
      continue;
    }
    const char c = text[i++];
    if (c >= '0' && c <= '9') {
      if (digitsSinceSeparator >= 0) ++digitsSinceSeparator;
    } else if (digitsSinceSeparator >= 0 && digitsSinceSeparator != 3) {
      return false;
    } else {
      digitsSinceSeparator = -1;
    }
    plain += c == s.Decimal() ? '.' : c;
  }
  return digitsSinceSeparator < 0 || digitsSinceSeparator == 3;
}

std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// |shown - v| in units of the 18th significant digit of v, by strtold.
long double ErrorIn18thDigits(const std::string& plain, double v) {
  const long double exact = std::fabs(static_cast<long double>(v));
  int e = 0;
  for (long double p = 1; p <= exact; p *= 10) ++e;
  return std::fabs(std::fabs(zumivo::testing::ReadBack(plain)) - exact) / std::pow(10.0L, e - 18);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double) + 1) return 0;
  double v;
  std::memcpy(&v, data, sizeof v);
  const Separators separators = zumivo::fuzzing::PickSeparators(data[sizeof v]);
  const std::string text = zumivo::FormatDisplay(v, separators);
  const std::string defaults = zumivo::FormatDisplay(v, Separators{});

  std::string plain;
  if (!WithDefaultSeparators(text, separators, plain)) Fail("grouping", v, text);
  if (plain != defaults) Fail("separators", v, text);
  if (text.empty() || Characters(text) > zumivo::kMaxDisplayLength) Fail("length", v, text);
  if (defaults.find_first_not_of("0123456789,.-EINFA") != std::string::npos) {
    Fail("characters", v, text);
  }
  if (!std::isfinite(v)) return 0;
  if (!zumivo::testing::ReadsBackCloseTo(defaults, v)) Fail("closeness", v, text);
  if (std::fabs(v) >= 1000 && std::fabs(v) < 1e18) {
    if (ErrorIn18thDigits(defaults, v) > 0.6L) Fail("18th digit", v, text);
    const double back = zumivo::ReadSeparatedNumber(text, separators);
    if (std::memcmp(&back, &v, sizeof v) != 0) Fail("round trip", v, text);
  }
  return 0;
}
