#include "Stroke.h"

#include "NumberRow.h"

namespace zumivo {
namespace {

// The stroke of the key it counts as; the box types boxTyped where that is
// a main-keyboard character the box would not type for the key code alone.
std::optional<MathFailure> StrokeAs(Calculator& calculator, HeadlessTextBox& box,
                                    VirtualKey counted, char boxTyped) {
  std::optional<MathFailure> failure = MathFailureOf([&] {
    calculator.Memo1KeyDown(counted);
    box.ApplyTypedKey(counted, boxTyped);
  });
  if (auto release = MathFailureOf([&] { calculator.Memo1KeyUp(counted); })) failure = release;
  return failure;
}

}  // namespace

// A number-row digit key types its digit on every layout that has it
// unshifted; the key code alone stands for that.
std::optional<MathFailure> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key) {
  const char digit = IsNumberRowDigit(key) ? static_cast<char>(key) : '\0';
  return StrokeAs(calculator, box, CountedKey(key, digit, calculator.Options()), '\0');
}

std::optional<MathFailure> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key,
                                  char typed) {
  const VirtualKey counted = CountedKey(key, typed, calculator.Options());
  return StrokeAs(calculator, box, counted, counted == key ? typed : '\0');
}

}  // namespace zumivo
