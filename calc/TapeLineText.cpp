/*
 * Builds the tape's texts as new strings, choosing by the line's mark whether words, the caller's
 * text or a formatted amount is shown.
 */
#include "TapeLineText.h"

#include "DecimalSelector.h"
#include "MathErrors.h"

namespace zumivo {

std::string FailureText(TapeMark mark) {
  return std::string(FailureMessage(mark)) + '.';
}

std::string TapeAmountText(const TapeLine& line, const Separators& separators, Decimals decimals,
                           std::string_view text) {
  if (IsFailure(line.mark)) return FailureText(line.mark);
  // The amount is ignored here, so a caller that leaves text out gets an empty string.
  if (line.mark == TapeMark::NonAdd) return std::string(text);
  // Overrides the caller's decimals, so a count gains no decimal places.
  if (line.mark == TapeMark::Count) return FormatDisplay(line.amount, separators, Decimals::Zero);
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
