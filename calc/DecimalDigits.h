// A double's exact decimal digits, and their rounding at a digit: what the
// decimal selector writes and the rounding rule carries are both cut from
// the same digits, so that the number carried is the number shown.
#pragma once

#include <string>

namespace zumivo {

// |v| = 0.digits × 10^exponent; digits without trailing zeros.
struct DecimalValue {
  std::string digits;
  int exponent = 0;
};

// The most significant digits a double holds faithfully.
inline constexpr int kFaithfulDigits = 15;

DecimalValue ExactDecimal(double magnitude);

// How the digits dropped move the ones kept: halves away from zero, always
// away from zero when any dropped digit is not 0, or never (cut off).
enum class RoundDirection { HalfAway, Away, TowardZero };

// Keeps the digits before position keep (counted from the first digit);
// keep may be 0 or negative.
void RoundAt(DecimalValue& d, int keep, RoundDirection direction = RoundDirection::HalfAway);

}  // namespace zumivo
