#include "TaxRate.h"

#include <algorithm>
#include <cmath>

#include "MathErrors.h"
#include "ReadNumber.h"

namespace zumivo {

std::variant<double, std::string_view> ReadTaxRate(std::string_view text) {
  // The reading rule reads a text with no number as 0: a rate typed as
  // words must not silently become no tax.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return kTaxRateNotANumber;
  }
  double rate = 0;
  if (MathFailureOf([&] { rate = ReadNumber(text); })) return kTaxRateOutOfRange;
  if (!(rate >= 0 && rate <= kHighestTaxRate)) return kTaxRateOutOfRange;
  return rate + 0.0;  // -0 is 0
}

}  // namespace zumivo
