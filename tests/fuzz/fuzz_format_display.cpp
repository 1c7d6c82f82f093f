// Any double's display text is short, has only the display's characters,
// and reads back (with the C library's strtold) close to the double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Extended.h"
#include "FormatDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double v;
  std::memcpy(&v, data, sizeof v);
  const std::string text = zumivo::FormatDisplay(v);
  if (text.empty() || text.size() > zumivo::kMaxDisplayLength) std::abort();
  if (text.find_first_not_of("0123456789,.-EINFA") != std::string::npos) std::abort();
  if (!std::isfinite(v)) return 0;
  // Read back in full extended range (the largest double's text lies above
  // 2^1024, so the reading rule itself would give infinity).
  std::string plain;
  for (const char c : text) {
    if (c != ',') plain += c;
  }
  const zumivo::Extended shown = std::strtold(plain.c_str(), nullptr);
  const zumivo::Extended exact = v;
  const zumivo::Extended allowed =
      std::fabs(v) >= 1e18 ? std::fabs(exact) * 5.1e-15L : 0.51e-14L + std::fabs(exact) * 1.1e-17L;
  if (!(std::fabs(shown - exact) <= allowed)) std::abort();
  return 0;
}
