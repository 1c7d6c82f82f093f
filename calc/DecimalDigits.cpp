#include "DecimalDigits.h"

#include <charconv>

namespace zumivo {
namespace {

// A double's exact decimal expansion has at most 767 significant digits
// (the smallest denormal); asking for more gives it whole.
constexpr int kExactDigits = 770;

bool RoundsAway(const std::string& digits, std::size_t first, RoundDirection direction) {
  if (first >= digits.size()) return false;
  switch (direction) {
    case RoundDirection::HalfAway: return digits[first] >= '5';
    case RoundDirection::Away: return true;  // digits has no trailing zeros
    case RoundDirection::TowardZero: break;
  }
  return false;
}

}  // namespace

DecimalValue ExactDecimal(double magnitude) {
  char buffer[kExactDigits + 16];
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                        std::chars_format::scientific, kExactDigits - 1)
                              .ptr;
  // "d.ddd...e±XX"
  DecimalValue d;
  const char* at = buffer;
  d.digits += *at++;
  const char* e = at;
  while (*e != 'e') ++e;
  if (*at == '.') d.digits.append(at + 1, e);
  const char* exponentStart = e + 1;
  if (*exponentStart == '+') ++exponentStart;
  int exponent = 0;
  std::from_chars(exponentStart, end, exponent);
  d.exponent = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void RoundAt(DecimalValue& d, int keep, RoundDirection direction) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // Before the first digit: all of it is dropped, and rounding away leaves
  // a 1 in the last place kept, digit keep - 1's.
  if (keep < 0) {
    const bool away = direction == RoundDirection::Away && !d.digits.empty();
    d.digits = away ? "1" : "";
    if (away) d.exponent = d.exponent - keep + 1;
    return;
  }
  const bool up = RoundsAway(d.digits, static_cast<std::size_t>(keep), direction);
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      d.exponent += 1;
    } else {
      ++d.digits.back();
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

}  // namespace zumivo
