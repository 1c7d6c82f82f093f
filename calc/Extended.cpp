#include "Extended.h"

#if ZUMIVO_X87_EXTENDED
#include <cstdint>

namespace zumivo {
namespace {

// Precision control 11 (64 bits), rounding control 00 (nearest), all six
// exception masks set, plus the reserved bit 6 that fnstcw reports as set.
constexpr std::uint16_t kControlWord = 0x037F;
constexpr std::uint16_t kRelevantBits = 0x0F3F;

std::uint16_t ReadControlWord() {
  std::uint16_t cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

}  // namespace

void UseExtendedPrecision() {
  const std::uint16_t cw = kControlWord;
  asm volatile("fldcw %0" : : "m"(cw));
}

bool ExtendedPrecisionInUse() {
  return (ReadControlWord() & kRelevantBits) == (kControlWord & kRelevantBits);
}

}  // namespace zumivo
#endif
