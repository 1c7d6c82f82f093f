// 小数点 A (add mode): amounts keyed as digits alone are cents, as on an
// adding machine whose decimal key is seldom pressed.  "12345" keyed and
// added is 123.45; "1" is 0.01; "12.5", with its own decimal mark, is 12.5.
#pragma once

#include <string_view>

#include "Separators.h"

namespace zumivo {

// The display holds typed digits alone: no decimal mark (thousands
// separators an edit left in are no mark), nothing else.
bool IsDigitsOnly(std::string_view text, const Separators& separators);

// The amount read from digits alone, read again with the decimal mark put
// before its last two digits.  typed: a whole number read from digits.
double InCents(double typed);

}  // namespace zumivo
