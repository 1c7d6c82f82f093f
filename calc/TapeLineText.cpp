#include "TapeLineText.h"

#include "DecimalSelector.h"
#include "MathErrors.h"

namespace zumivo {

std::string FailureText(TapeMark mark) {
  return std::string(FailureMessage(mark)) + '.';
}

std::string TapeAmountText(const TapeLine& line, const Separators& separators, Decimals decimals) {
  if (IsFailure(line.mark)) return FailureText(line.mark);
  return FormatDisplay(line.amount, separators, decimals);
}

std::string TapeDividerText(std::string_view label) {
  std::string text(kDividerStart);
  text += label;
  text += kDividerEnd;
  return text;
}

std::string CorrectedFromText(std::string_view originalShown) {
  return "訂正前: " + std::string(originalShown);
}

}  // namespace zumivo
