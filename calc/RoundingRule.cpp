/*
 * Rounds in decimal digits, writes them as text and reads that back through ReadNumber. Both
 * public functions share Rounded and differ only in the direction they pass. The sign is set aside
 * first, so the directions act on the magnitude.
 */
#include "RoundingRule.h"

#include <cmath>
#include <string>

#include "DecimalDigits.h"
#include "DecimalSelector.h"
#include "MathErrors.h"
#include "ReadNumber.h"

namespace zumivo {
namespace {

RoundDirection DirectionOf(Rounding rounding) {
  switch (rounding) {
    case Rounding::Up: return RoundDirection::Away;
    case Rounding::Down: return RoundDirection::TowardZero;
    case Rounding::NoRounding:
    case Rounding::HalfAway: break;
  }
  return RoundDirection::HalfAway;
}

// The digits as the reading rule reads them: "-123.45", "0.0001".
std::string PlainText(const DecimalValue& d, bool negative) {
  std::string text = negative ? "-" : "";
  // The value is 0.digits × 10^exponent: "5" with -1 gives 0.05, "12345" with 3 gives 123.45, "12"
  // with 4 gives 1200.
  if (d.exponent <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-d.exponent), '0');
    text += d.digits;
    return text;
  }
  const auto whole = static_cast<std::size_t>(d.exponent);
  text += d.digits.substr(0, whole);
  if (d.digits.size() < whole) text.append(whole - d.digits.size(), '0');
  if (d.digits.size() > whole) text += "." + d.digits.substr(whole);
  return text;
}

double Rounded(double x, const CalculatorOptions& options, RoundDirection direction) {
  if (!RoundingInEffect(options) || !std::isfinite(x)) return x;
  DecimalValue d = ExactDecimal(std::fabs(x));
  // 2.675 is stored slightly below itself and would round to 2.67; cutting to 15 digits first
  // restores 2.675. Its exponent is 1, so two decimals keep 1 + 2 = 3 digits: 2.68.
  RoundAt(d, kFaithfulDigits);
  RoundAt(d, d.exponent + DecimalPlaces(options.decimals), direction);
  if (d.digits.empty()) return 0;
  const double rounded = ReadNumber(PlainText(d, std::signbit(x)));
  // ReadNumber gives infinity, without throwing, for a value just past the largest double.
  if (!std::isfinite(rounded)) throw EOverflow();
  return rounded;
}

}  // namespace

double RoundAsShown(double x, const CalculatorOptions& options) {
  return Rounded(x, options, DirectionOf(options.rounding));
}

double RoundSumAsShown(double x, const CalculatorOptions& options) {
  return Rounded(x, options, RoundDirection::HalfAway);
}

}  // namespace zumivo
