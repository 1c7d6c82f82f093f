// 税率: the rate 税込 and 税抜 work with, in percent, as the user gives it.
#pragma once

#include <string_view>
#include <variant>

namespace zumivo {

// The highest rate taken: a tenfold price is tax enough.
inline constexpr double kHighestTaxRate = 1000;

// Why a text is no rate, in the user's words.
inline constexpr std::string_view kTaxRateNotANumber = "税率は数字で入力してください";
inline constexpr std::string_view kTaxRateOutOfRange = "税率は 0 から 1,000 までです";

// The rate a text gives, read with the reading rule (so "8" and "8.0%"
// both give 8), or why it gives none: a text with no digit, one whose
// number overflows, and numbers outside 0 to 1,000 (or not finite).
std::variant<double, std::string_view> ReadTaxRate(std::string_view text);

}  // namespace zumivo
