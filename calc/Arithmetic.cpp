/*
 * Computes each operation in extended precision once its operands pass the invalid cases; Store, a
 * separate call, narrows the result and throws on overflow.
 */
#include "Arithmetic.h"

#include <cmath>

#include "MathErrors.h"

namespace zumivo {

Extended Add(double a, double b) {
  // Infinities of opposite sign have no sum; with equal signs the infinity is returned.
  if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b)) throw EInvalidOp();
  return static_cast<Extended>(a) + static_cast<Extended>(b);
}

Extended Subtract(double a, double b) {
  if (std::isinf(a) && std::isinf(b) && std::signbit(a) == std::signbit(b)) throw EInvalidOp();
  return static_cast<Extended>(a) - static_cast<Extended>(b);
}

Extended Multiply(double a, double b) {
  if ((a == 0 && std::isinf(b)) || (std::isinf(a) && b == 0)) throw EInvalidOp();
  return static_cast<Extended>(a) * static_cast<Extended>(b);
}

Extended Divide(double a, double b) {
  // Tested before the zero divisor, so 0 ÷ 0 is invalid, not a division by zero.
  if ((a == 0 && b == 0) || (std::isinf(a) && std::isinf(b))) throw EInvalidOp();
  // ∞ ÷ 0 is ∞ and NaN ÷ 0 is NaN without failure; only a finite dividend
  // signals the division by zero.
  if (b == 0 && std::isfinite(a)) throw EZeroDivide();
  return static_cast<Extended>(a) / static_cast<Extended>(b);
}

Extended TimesMinusOne(Extended x) {
  return IsNaN(x) ? x : -x;
}

bool OverflowsDouble(Extended x) {
  // An x already infinite does not count, so the ∞ of ∞ ÷ 0 passes through Store.
  return IsFinite(x) && std::isinf(static_cast<double>(x));
}

double Store(Extended x) {
  if (OverflowsDouble(x)) throw EOverflow();
  return static_cast<double>(x);
}

}  // namespace zumivo
