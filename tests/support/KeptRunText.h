// The kept tape's runs as a line of amounts, for comparing what came back
// with what was keyed at a glance: "1 2 | 3".
#pragma once

#include <string>
#include <vector>

#include "KeptTape.h"

namespace zumivo::testing {

inline std::string Amounts(const std::vector<KeptRun>& runs) {
  std::string out;
  for (const KeptRun& run : runs) {
    if (!out.empty()) out += " |";
    for (const TapeLine& line : run.lines)
      out += " " + std::to_string(static_cast<int>(line.amount));
  }
  return out;
}

}  // namespace zumivo::testing
