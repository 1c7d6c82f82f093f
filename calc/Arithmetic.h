// The four operations on the calculator's doubles.  Each is one extended
// operation whose result is then stored into a double: two roundings, first
// to 64 and then to 53 significand bits.  The failures are found by checking
// operands and results explicitly, so no optimiser can move them.
#pragma once

#include "Extended.h"

namespace zumivo {

// One extended operation on two doubles, not yet stored.  Each throws
// EInvalidOp or EZeroDivide where the x87 unit would signal them; NaN
// operands and infinities otherwise follow IEEE 754 without failure.
Extended Add(double a, double b);
Extended Subtract(double a, double b);
Extended Multiply(double a, double b);
Extended Divide(double a, double b);

// x × -1 as the x87 multiplication does it: exact, and a NaN comes back
// unchanged (its sign is not turned, unlike plain negation).
Extended TimesMinusOne(Extended x);

// True when storing x into a double overflows: x is finite but lies beyond
// the largest finite double once rounded.
bool OverflowsDouble(Extended x);

// Stores x into a double (round to nearest, ties to even); throws EOverflow
// instead of producing an infinity from a finite value.
double Store(Extended x);

}  // namespace zumivo
