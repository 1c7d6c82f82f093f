// The floating-point failures of the adding machine.  Each carries the
// message the exception box shows (before its closing full stop).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace zumivo {

class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The failure's class name, as the conformance driver prints it.
  virtual const char* ClassName() const noexcept = 0;
};

// A finite non-zero value divided by zero.
class EZeroDivide final : public EMathError {
 public:
  EZeroDivide() : EMathError("0 による浮動小数点数除算") {}
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

// 0 ÷ 0, ∞ - ∞, 0 × ∞ or ∞ ÷ ∞.
class EInvalidOp final : public EMathError {
 public:
  EInvalidOp() : EMathError("不正な浮動小数点数演算命令") {}
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

// A result beyond the largest finite double (or, while reading a number,
// beyond the largest finite extended value).
class EOverflow final : public EMathError {
 public:
  EOverflow() : EMathError("浮動小数点数のオーバーフロー") {}
  const char* ClassName() const noexcept override { return "EOverflow"; }
};

// Runs the action and names the math failure it raised, if any; every other
// exception passes through.
template <typename Action>
std::optional<std::string> MathFailureOf(Action&& action) {
  try {
    action();
  } catch (const EMathError& e) {
    return e.ClassName();
  }
  return std::nullopt;
}

}  // namespace zumivo
