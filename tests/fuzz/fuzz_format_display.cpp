// Any double's display text is short, has only the display's characters,
// and reads back (with the C library's strtold) close to the double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayReadBack.h"
#include "FormatDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double v;
  std::memcpy(&v, data, sizeof v);
  const std::string text = zumivo::FormatDisplay(v);
  if (text.empty() || text.size() > zumivo::kMaxDisplayLength) std::abort();
  if (text.find_first_not_of("0123456789,.-EINFA") != std::string::npos) std::abort();
  if (!std::isfinite(v)) return 0;
  if (!zumivo::testing::ReadsBackCloseTo(text, v)) std::abort();
  return 0;
}
