// Drives a calculator on a headless text box from a key script (KeyScript.h),
// so that tests read like the keys a user presses:
//
//   "1 2 + * Del Total Paste:12,5 Repeat NumberRow Char:5 Decimals:2"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "KeyScript.h"
#include "MathErrors.h"
#include "Stroke.h"
#include "TaxRate.h"

namespace zumivo::testing {

struct ScriptedCalculator {
  explicit ScriptedCalculator(CalculatorState initial = {}) : calculator(box, initial) {}

  // Runs the script; returns the class name of the failure of its last
  // word.  Every failure on the way is also kept in `failures`.
  std::optional<std::string> Run(std::string_view script) {
    std::optional<std::string> last;
    CalculatorOptions options = calculator.Options();
    for (const ScriptWord& w : ReadScript(script)) {
      std::optional<MathFailure> stroke;
      std::optional<MathFailure> kind = MathFailureOf([&] {
        switch (w.kind) {
          case ScriptWord::Kind::Key: stroke = Stroke(calculator, box, w.key.vk); break;
          case ScriptWord::Kind::Total: calculator.DoTotal(); break;
          case ScriptWord::Kind::Copy: calculator.Copy(); break;
          case ScriptWord::Kind::Paste:
            box.SetClipboard(w.clipboard);
            calculator.Paste();
            break;
          case ScriptWord::Kind::Repeat:
            options.repeat = !options.repeat;
            calculator.SetOptions(options);
            break;
          case ScriptWord::Kind::Typed: stroke = Stroke(calculator, box, w.key.vk, w.typed); break;
          case ScriptWord::Kind::NumberRow:
            options.numberRow = !options.numberRow;
            calculator.SetOptions(options);
            break;
          case ScriptWord::Kind::Decimals:
            options.decimals = w.decimals;
            calculator.SetOptions(options);
            break;
          case ScriptWord::Kind::Command: calculator.DoCommand(w.command); break;
          case ScriptWord::Kind::Rounding:
            options.rounding = w.rounding;
            calculator.SetOptions(options);
            break;
          case ScriptWord::Kind::Count:
            options.itemCount = !options.itemCount;
            calculator.SetOptions(options);
            break;
          case ScriptWord::Kind::TaxRate:
            options.taxRate = std::get<double>(ReadTaxRate(w.clipboard));
            calculator.SetOptions(options);
            break;
        }
      });
      if (!kind) kind = stroke;
      if (kind) failures.push_back(*kind);
      last = kind ? std::optional<std::string>(ClassName(*kind)) : std::nullopt;
    }
    return last;
  }

  const CalculatorState& State() const { return calculator.State(); }
  std::string Display() const { return box.Text(); }

  // Written, read and typed with other separators, as the window hands them
  // to the calculator and its display.
  void UseSeparators(const Separators& separators) {
    calculator.UseSeparators(separators);
    box.SetKeypadDecimal(separators.Decimal());
  }

  HeadlessTextBox box;
  Calculator calculator;
  std::vector<MathFailure> failures;
};

}  // namespace zumivo::testing
