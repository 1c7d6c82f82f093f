#include "Stroke.h"

namespace zumivo {

std::optional<MathFailure> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key) {
  std::optional<MathFailure> failure = MathFailureOf([&] {
    calculator.Memo1KeyDown(key);
    box.ApplyKey(key);
  });
  if (auto release = MathFailureOf([&] { calculator.Memo1KeyUp(key); })) failure = release;
  return failure;
}

}  // namespace zumivo
