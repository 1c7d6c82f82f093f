// Powers of ten rounded to extended, as the two number-text conversions use
// them.  The literals are converted by the compiler with correct rounding; a
// unit test checks them against the C library's strtold.
#pragma once

#include "Extended.h"

namespace zumivo::pow10 {

// 10^0 .. 10^31 (up to 10^27 exact).
inline constexpr Extended kSmall[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                        1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                        1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                        1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};

// 10^(32 k) for k = 0 .. 10: the second factor when the display scales a
// double's digits into place.
inline constexpr Extended kBy32[11] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                       1e192L, 1e224L, 1e256L, 1e288L, 1e320L};

// 10^(2^j) for j = 3 .. 12: the factors the reading rule builds Q(m) from.
inline constexpr Extended kBinary[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                         1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

}  // namespace zumivo::pow10
