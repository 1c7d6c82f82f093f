// Separators for the fuzz targets, picked by one input byte: the defaults,
// real ones of one and of three UTF-8 bytes, and odd ones that show any
// mix-up of the two.
#pragma once

#include <cstdint>
#include <iterator>

#include "Separators.h"

namespace zumivo::fuzzing {

inline Separators PickSeparators(std::uint8_t byte) {
  static const Separators kChoices[] = {
      {}, {".", ','}, {"\u202f", ','}, {"\u2019", '.'}, {"'", '.'}, {"~", '?'}, {"\U0001F4B0", ','},
  };
  return kChoices[byte % std::size(kChoices)];
}

}  // namespace zumivo::fuzzing
