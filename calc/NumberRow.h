// 数字キーで計算: the main keyboard as a keypad.  Keys are told apart by
// the character they type on the user's layout, not by their place: a
// French keyboard types its digits with Shift and "-" on the 6 key, a
// German one "*" with Shift on the + key.
#pragma once

#include "CalculatorOptions.h"
#include "VirtualKeys.h"

namespace zumivo {

// The key a stroke counts as.  typed is the character the key types, '\0'
// for none.  With the setting on, a main-keyboard key typing a digit or a
// period counts as the keypad's digit or decimal key, one typing + - * / as
// the keypad's operator; every other key, and every key with the setting
// off, counts as itself.
constexpr VirtualKey CountedKey(VirtualKey key, char typed, const CalculatorOptions& options) {
  if (!options.numberRow || IsKeypadDigit(key) || key == vk::Decimal || IsKeypadOperator(key))
    return key;
  if (typed >= '0' && typed <= '9') return static_cast<VirtualKey>(vk::Numpad0 + (typed - '0'));
  switch (typed) {
    case '.': return vk::Decimal;
    case '+': return vk::Add;
    case '-': return vk::Subtract;
    case '*': return vk::Multiply;
    case '/': return vk::Divide;
    default: return key;
  }
}

}  // namespace zumivo
