// Random sequences of keys and commands on a calculator with a headless
// display, under any of a few separators: no crash, no undefined behaviour,
// the state never leaves what the adding machine can be in, and what is
// shown is the value it stands for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Calculator.h"
#include "FormatDisplay.h"
#include "FuzzSeparators.h"
#include "HeadlessTextBox.h"
#include "MathErrors.h"
#include "Stroke.h"

namespace {

using namespace zumivo;

constexpr VirtualKey kKeys[] = {
    vk::Numpad0, vk::Numpad1, vk::Numpad2,    vk::Numpad3,  vk::Numpad4,  vk::Numpad5, vk::Numpad6,
    vk::Numpad7, vk::Numpad8, vk::Numpad9,    vk::Decimal,  vk::Multiply, vk::Add,     vk::Subtract,
    vk::Divide,  vk::Return,  vk::Delete,     vk::Escape,   vk::Back,     vk::Left,    vk::Up,
    vk::Right,   vk::Down,    vk::End,        vk::Home,     vk::Control,  vk::Shift,   vk::LetterA,
    vk::F5,      vk::F12,     vk::Digit0 + 1, vk::Separator};

void Check(const Calculator& c, const HeadlessTextBox& box) {
  const CalculatorState& s = c.State();
  if (s.PendingOp != OpNone && s.PendingOp != OpMultiply && s.PendingOp != OpDivide &&
      s.PendingOp != OpTotalShown) {
    std::abort();
  }
  if (box.Caret() > box.Text().size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the separators the display is written and read
  // with.
  const Separators separators = fuzzing::PickSeparators(data[0]);
  HeadlessTextBox box;
  box.SetKeypadDecimal(separators.Decimal());
  Calculator calc(box);
  calc.UseSeparators(separators);
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    const unsigned action = b % 40;
    if (action < std::size(kKeys)) {
      const VirtualKey key = kKeys[action];
      const bool failed = Stroke(calc, box, key).has_value();
      // A successful operator key leaves its result on display, caret at the end.
      const bool isOperator = key == vk::Return || IsKeypadOperator(key);
      if (isOperator && !failed) {
        if (box.Text() != FormatDisplay(calc.State().LastResult, separators)) std::abort();
        if (box.Caret() != box.Text().size() || !calc.State().ResultShown) std::abort();
      }
    } else if (action == 32) {
      calc.DoTotal();
      if (box.Text() != FormatDisplay(calc.State().Sum, separators)) std::abort();
    } else if (action == 33) {
      CalculatorOptions options = calc.Options();
      options.repeat = !options.repeat;
      calc.SetOptions(options);
    } else if (action == 34) {
      calc.Copy();
      if (box.Clipboard() != box.Text()) std::abort();
    } else {
      // Paste the next few input bytes.
      const std::size_t n = std::min<std::size_t>(b % 13, size - i - 1);
      box.SetClipboard(std::string(reinterpret_cast<const char*>(data + i + 1), n));
      i += n;
      if (MathFailureOf([&] { calc.Paste(); })) continue;
      if (box.Text() != FormatDisplay(calc.State().Sum, separators)) std::abort();
    }
    Check(calc, box);
  }
  return 0;
}
