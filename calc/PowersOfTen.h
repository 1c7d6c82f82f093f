// Powers of ten rounded to extended, as the two number-text conversions use
// them: each the true power rounded to 64 significand bits (to nearest, ties
// to even), written as significand × 2^exponent so that every compiler and
// target gets the same bits.  A unit test checks them against an exact
// big-integer rounding, and against the C library's strtold on x87.
#pragma once

#include "Extended.h"

namespace zumivo::pow10 {

// 10^0 .. 10^31 (up to 10^27 exact).
inline constexpr Extended kSmall[32] = {
    MakeExtended(0x8000000000000000, -63),  // 10^0
    MakeExtended(0xA000000000000000, -60),  // 10^1
    MakeExtended(0xC800000000000000, -57),  // 10^2
    MakeExtended(0xFA00000000000000, -54),  // 10^3
    MakeExtended(0x9C40000000000000, -50),  // 10^4
    MakeExtended(0xC350000000000000, -47),  // 10^5
    MakeExtended(0xF424000000000000, -44),  // 10^6
    MakeExtended(0x9896800000000000, -40),  // 10^7
    MakeExtended(0xBEBC200000000000, -37),  // 10^8
    MakeExtended(0xEE6B280000000000, -34),  // 10^9
    MakeExtended(0x9502F90000000000, -30),  // 10^10
    MakeExtended(0xBA43B74000000000, -27),  // 10^11
    MakeExtended(0xE8D4A51000000000, -24),  // 10^12
    MakeExtended(0x9184E72A00000000, -20),  // 10^13
    MakeExtended(0xB5E620F480000000, -17),  // 10^14
    MakeExtended(0xE35FA931A0000000, -14),  // 10^15
    MakeExtended(0x8E1BC9BF04000000, -10),  // 10^16
    MakeExtended(0xB1A2BC2EC5000000, -7),   // 10^17
    MakeExtended(0xDE0B6B3A76400000, -4),   // 10^18
    MakeExtended(0x8AC7230489E80000, 0),    // 10^19
    MakeExtended(0xAD78EBC5AC620000, 3),    // 10^20
    MakeExtended(0xD8D726B7177A8000, 6),    // 10^21
    MakeExtended(0x878678326EAC9000, 10),   // 10^22
    MakeExtended(0xA968163F0A57B400, 13),   // 10^23
    MakeExtended(0xD3C21BCECCEDA100, 16),   // 10^24
    MakeExtended(0x84595161401484A0, 20),   // 10^25
    MakeExtended(0xA56FA5B99019A5C8, 23),   // 10^26
    MakeExtended(0xCECB8F27F4200F3A, 26),   // 10^27
    MakeExtended(0x813F3978F8940984, 30),   // 10^28
    MakeExtended(0xA18F07D736B90BE5, 33),   // 10^29
    MakeExtended(0xC9F2C9CD04674EDF, 36),   // 10^30
    MakeExtended(0xFC6F7C4045812296, 39),   // 10^31
};

// 10^(32 k) for k = 0 .. 10: the second factor when the display scales a
// double's digits into place.
inline constexpr Extended kBy32[11] = {
    MakeExtended(0x8000000000000000, -63),   // 10^0
    MakeExtended(0x9DC5ADA82B70B59E, 43),    // 10^32
    MakeExtended(0xC2781F49FFCFA6D5, 149),   // 10^64
    MakeExtended(0xEFB3AB16C59B14A3, 255),   // 10^96
    MakeExtended(0x93BA47C980E98CE0, 362),   // 10^128
    MakeExtended(0xB616A12B7FE617AA, 468),   // 10^160
    MakeExtended(0xE070F78D3927556B, 574),   // 10^192
    MakeExtended(0x8A5296FFE33CC930, 681),   // 10^224
    MakeExtended(0xAA7EEBFB9DF9DE8E, 787),   // 10^256
    MakeExtended(0xD226FC195C6A2F8C, 893),   // 10^288
    MakeExtended(0x81842F29F2CCE376, 1000),  // 10^320
};

// 10^(2^j) for j = 3 .. 12: the factors the reading rule builds Q(m) from.
inline constexpr Extended kBinary[10] = {
    MakeExtended(0xBEBC200000000000, -37),    // 10^8
    MakeExtended(0x8E1BC9BF04000000, -10),    // 10^16
    MakeExtended(0x9DC5ADA82B70B59E, 43),     // 10^32
    MakeExtended(0xC2781F49FFCFA6D5, 149),    // 10^64
    MakeExtended(0x93BA47C980E98CE0, 362),    // 10^128
    MakeExtended(0xAA7EEBFB9DF9DE8E, 787),    // 10^256
    MakeExtended(0xE319A0AEA60E91C7, 1637),   // 10^512
    MakeExtended(0xC976758681750C17, 3338),   // 10^1024
    MakeExtended(0x9E8B3B5DC53D5DE5, 6740),   // 10^2048
    MakeExtended(0xC46052028A20979B, 13543),  // 10^4096
};

}  // namespace zumivo::pow10
