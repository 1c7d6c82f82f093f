// The two number-text conversions built on the software model of the
// extended format, next to the default ones in the same program.
#pragma once

#include <cstddef>
#include <string_view>

namespace softbench {

// As zumivo::FormatDisplay; `out` holds kMaxDisplayBytes bytes.
std::size_t FormatDisplay(double value, char* out);
// As zumivo::ReadNumber.
double ReadNumber(std::string_view text);

}  // namespace softbench
