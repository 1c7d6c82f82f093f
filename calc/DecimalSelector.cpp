/*
 * Turns a value into text in three steps: the full display's text settles the cases that keep it,
 * the exact digits are rounded, and WriteFixed lays them out. WriteFixed does no rounding, so both
 * RoundAt calls must come before it. No state is kept between calls.
 */
#include "DecimalSelector.h"

#include <cmath>

#include "DecimalDigits.h"
#include "FormatDisplay.h"
#include "Separators.h"

namespace zumivo {
namespace {

constexpr int kLargestFixedExponent = 18;

std::string WriteFixed(const DecimalValue& d, bool negative, int places, const Separators& sep) {
  // Positions outside the stored digits read as 0: 1000 is held as "1" with exponent 4, and 0.01
  // as "1" with exponent -1, so its first decimal is position -1.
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
  // Decimals become a digit count: 40375.2 has exponent 5, so Two keeps 7 digits. At exponent 18
  // at least 18 are kept of at most 15, so this rounding cannot carry to 10^18.
  RoundAt(d, d.exponent + places);
  return WriteFixed(d, value < 0, places, separators);
}

}  // namespace zumivo
