#include "Stroke.h"

#include "MathErrors.h"

namespace zumivo {

std::optional<std::string> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key) {
  std::optional<std::string> failure = MathFailureOf([&] {
    calculator.Memo1KeyDown(key);
    box.ApplyKey(key);
  });
  if (auto release = MathFailureOf([&] { calculator.Memo1KeyUp(key); })) failure = release;
  return failure;
}

}  // namespace zumivo
