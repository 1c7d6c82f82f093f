// The floating-point failures of the adding machine.  Each carries its kind,
// and through it the message the exception box shows (before its closing
// full stop) and the class name the conformance driver and the tape print.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zumivo {

enum class MathFailure : std::uint8_t {
  ZeroDivide,  // a finite non-zero value divided by zero
  InvalidOp,   // 0 ÷ 0, ∞ - ∞, 0 × ∞ or ∞ ÷ ∞
  // A result beyond the largest finite double (or, while reading a number,
  // beyond the largest finite extended value).
  Overflow,
};

// The failure's class name, as the conformance driver prints it.
constexpr std::string_view ClassName(MathFailure kind) {
  switch (kind) {
    case MathFailure::ZeroDivide: return "EZeroDivide";
    case MathFailure::InvalidOp: return "EInvalidOp";
    case MathFailure::Overflow: break;
  }
  return "EOverflow";
}

// The message the exception box shows, before its closing full stop.
constexpr const char* Message(MathFailure kind) {
  switch (kind) {
    case MathFailure::ZeroDivide: return "0 による浮動小数点数除算";
    case MathFailure::InvalidOp: return "不正な浮動小数点数演算命令";
    case MathFailure::Overflow: break;
  }
  return "浮動小数点数のオーバーフロー";
}

class EMathError : public std::runtime_error {
 public:
  explicit EMathError(MathFailure kind) : std::runtime_error(Message(kind)), kind_(kind) {}
  MathFailure Kind() const noexcept { return kind_; }

 private:
  MathFailure kind_;
};

// One name for each kind, to throw and to catch by.
class EZeroDivide final : public EMathError {
 public:
  EZeroDivide() : EMathError(MathFailure::ZeroDivide) {}
};

class EInvalidOp final : public EMathError {
 public:
  EInvalidOp() : EMathError(MathFailure::InvalidOp) {}
};

class EOverflow final : public EMathError {
 public:
  EOverflow() : EMathError(MathFailure::Overflow) {}
};

// Runs the action and gives the kind of math failure it raised, if any;
// every other exception passes through.
template <typename Action>
std::optional<MathFailure> MathFailureOf(Action&& action) {
  try {
    action();
  } catch (const EMathError& e) {
    return e.Kind();
  }
  return std::nullopt;
}

}  // namespace zumivo
