// The 80-bit extended format that every calculation of the adding machine
// runs in: 64-bit significand, round to nearest, ties to even.
//
// We use the processor's own x87 format through `long double`.  A portable
// software model would be possible, but until one exists the build refuses
// any target where `long double` is not that format.
#pragma once

#if !(defined(__x86_64__) || defined(__i386__))
#error "Zumivo needs the x87 80-bit extended format: build it for x86 or x86-64."
#endif

#include <limits>

namespace zumivo {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

// Puts the x87 unit into the state the arithmetic is written for: full 64-bit
// precision, round to nearest, every exception masked (failures are found by
// explicit checks, never by traps).  The C run time starts in this state on
// x86 Linux; the program sets it again at start so that nothing loaded before
// us can have changed it unnoticed.
void UseExtendedPrecision();

// True when the x87 unit is in the state above.
bool ExtendedPrecisionInUse();

}  // namespace zumivo
