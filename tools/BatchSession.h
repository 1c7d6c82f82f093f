// The requests of the conformance driver, one line in, one line out.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "MathErrors.h"
#include "Separators.h"

namespace zumivo {

class BatchSession {
 public:
  BatchSession();

  // The answer to one request line (without its line break).  Bad requests
  // answer "error: <why>"; nothing throws.
  std::string Answer(std::string_view line);

 private:
  // The words after a request's verb.
  using Args = std::span<const std::string_view>;

  std::string Format(Args a);
  std::string Read(Args a);
  std::string SetSeparators(Args a);
  std::string Reset(Args a);
  std::string StrokeKey(Args a);
  std::string StrokeChar(Args a);
  std::string SetNumberRow(Args a);
  std::string SetDecimals(Args a);
  std::string Total(Args a);
  std::string Paste(Args a);
  std::string ToggleRepeat(Args a);
  std::string Copy(Args a);
  std::string ShowTape(Args a);
  std::string CorrectTapeLine(Args a);
  std::string DeleteTapeLine(Args a);
  std::string NoteTapeLine(Args a);
  std::string ClearTape(Args a);
  std::string SetRounding(Args a);
  std::string SetItemCount(Args a);
  std::string SetTaxRate(Args a);
  std::string Command(Args a);
  std::string Registers(Args a);

  // Hands separators_ to the calculator and the keypad of the box.
  void UseSeparators();
  std::string StateLine(std::optional<MathFailure> failure) const;
  template <typename Action>
  std::string Act(Action action);

  HeadlessTextBox box_;
  std::unique_ptr<Calculator> calculator_;
  Separators separators_;
};

}  // namespace zumivo
