#include "DecimalSelector.h"

#include <charconv>
#include <cmath>

#include "FormatDisplay.h"
#include "Separators.h"

namespace zumivo {
namespace {

// A double's exact decimal expansion has at most 767 significant digits
// (the smallest denormal); asking for more gives it whole.
constexpr int kExactDigits = 770;
constexpr int kFaithfulDigits = 15;
constexpr int kLargestFixedExponent = 18;

// |v| = 0.digits × 10^exponent; digits without trailing zeros.
struct DecimalValue {
  std::string digits;
  int exponent = 0;
};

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

// Keeps the digits before position keep (counted from the first digit),
// rounding halves away from zero; keep may be 0 or negative.
void RoundAt(DecimalValue& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      ++d.exponent;
    } else {
      ++d.digits.back();
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string WriteFixed(const DecimalValue& d, bool negative, int places, const Separators& sep) {
  const auto digit = [&](int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                           : '0';
  };
  std::string text;
  if (negative && !d.digits.empty()) text += '-';
  if (d.digits.empty() || d.exponent < 1) {
    text += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) {
      if (i > 0 && (d.exponent - i) % 3 == 0) text += sep.Thousands();
      text += digit(i);
    }
  }
  if (places > 0) {
    text += sep.Decimal();
    for (int i = 0; i < places; ++i) text += d.digits.empty() ? '0' : digit(d.exponent + i);
  }
  return text;
}

}  // namespace

std::string FormatDisplay(double value, const Separators& separators, Decimals decimals) {
  const std::string full = FormatDisplay(value, separators);
  if (decimals == Decimals::Full || !std::isfinite(value)) return full;
  if (full.find('E') != std::string::npos) return full;
  const int places = DecimalPlaces(decimals);
  if (value == 0) return WriteFixed({}, false, places, separators);
  DecimalValue d = ExactDecimal(std::fabs(value));
  RoundAt(d, kFaithfulDigits);
  // Rounding can carry a value just below 10^18 up to it, where the full
  // display's exponent form begins.
  if (d.exponent > kLargestFixedExponent) return std::string(value < 0 ? "-" : "") + "1E18";
  RoundAt(d, d.exponent + places);
  return WriteFixed(d, value < 0, places, separators);
}

}  // namespace zumivo
