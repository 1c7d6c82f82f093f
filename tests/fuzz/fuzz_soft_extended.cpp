// The software extended format against the x87 unit: two operands from the
// input, each either a double (as the arithmetic loads them) or any 80-bit
// value the model can meet (as the reading of a number makes them), then
// every operation on them.  Any difference in any bit is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "X87Oracle.h"

namespace {

zumivo::ExtendedBits Operand(const std::uint8_t* data, bool asDouble) {
  if (asDouble) {
    double d;
    std::memcpy(&d, data, sizeof d);
    return zumivo::oracle::BitsOf(static_cast<long double>(d));
  }
  zumivo::ExtendedBits bits;
  std::memcpy(&bits.significand, data, 8);
  std::memcpy(&bits.signAndExponent, data + 8, 2);
  return zumivo::oracle::Canonical(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 21) return 0;
  const std::uint8_t kinds = data[0];
  const zumivo::ExtendedBits a = Operand(data + 1, (kinds & 1) != 0);
  const zumivo::ExtendedBits b = Operand(data + 11, (kinds & 2) != 0);
  std::string why = zumivo::oracle::CompareEverything(a, b);
  if (why.empty() && (kinds & 1) != 0) {
    double d;
    std::memcpy(&d, data + 1, sizeof d);
    std::uint64_t n;
    std::memcpy(&n, data + 11, sizeof n);
    why = zumivo::oracle::CompareLoads(d, n);
  }
  if (!why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
  }
  return 0;
}
