// Any bytes go into the reading rule: it either gives a double or fails with
// EOverflow, stops at a NUL byte, and reads a comma-free text the same way
// whether or not the commas pass are applied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "MathErrors.h"
#include "ReadNumber.h"

namespace {

bool SameRead(std::string_view a, std::string_view b, bool commasRemoved) {
  double x = 0, y = 0;
  bool failedX = false, failedY = false;
  try {
    x = zumivo::ReadNumber(a);
  } catch (const zumivo::EOverflow&) {
    failedX = true;
  }
  try {
    y = commasRemoved ? zumivo::ReadNumberWithoutCommas(b) : zumivo::ReadNumber(b);
  } catch (const zumivo::EOverflow&) {
    failedY = true;
  }
  return failedX == failedY && (failedX || std::memcmp(&x, &y, sizeof x) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view untilNul = text.substr(0, text.find('\0'));
  if (!SameRead(text, untilNul, false)) std::abort();
  if (text.find(',') == std::string_view::npos && !SameRead(text, text, true)) std::abort();
  return 0;
}
