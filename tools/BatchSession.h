// The requests of the conformance driver, one line in, one line out.
#pragma once

#include <memory>
#include <optional>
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
