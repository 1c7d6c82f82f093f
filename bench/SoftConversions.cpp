// Compiled with the logic's namespace renamed (see bench/CMakeLists.txt), so
// "zumivo" below is the copy built on the software model.
#include "SoftConversions.h"

#include "FormatDisplay.h"
#include "ReadNumber.h"

namespace softbench {

std::size_t FormatDisplay(double value, char* out) {
  return zumivo::FormatDisplay(value, zumivo::Separators{},
                               *reinterpret_cast<char(*)[zumivo::kMaxDisplayBytes]>(out));
}

double ReadNumber(std::string_view text) {
  return zumivo::ReadNumber(text);
}

}  // namespace softbench
