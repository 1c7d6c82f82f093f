/*
 * Recognises digits-only text, and turns such a number into cents by placing the mark in its
 * decimal text and rereading that, without a division.
 */
#include "AddMode.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ReadNumber.h"

namespace zumivo {

bool IsDigitsOnly(std::string_view text, const Separators& separators) {
  const std::string_view thousands = separators.Thousands();
  bool digit = false;
  while (!text.empty()) {
    if (text.front() >= '0' && text.front() <= '9') {
      digit = true;
      text.remove_prefix(1);
    } else if (!thousands.empty() && text.starts_with(thousands)) {
      text.remove_prefix(thousands.size());
    } else {
      return false;
    }
  }
  // Empty text, or separators alone, gives false.
  return digit;
}

double InCents(double typed) {
  if (!std::isfinite(typed)) return typed;
  // A whole double's fixed text is its exact digits.
  char buffer[400];
  // The largest finite double has 309 digits, so the buffer suffices.
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(typed), std::chars_format::fixed, 0);
  if (ec != std::errc()) return typed;
  std::string digits(buffer, end);
  // Padding keeps a digit before the mark: 1 becomes 001, then 0.01.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, 1, '.');
  return ReadNumber(digits);
}

}  // namespace zumivo
