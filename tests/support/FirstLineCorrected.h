// A correction of the tape's first line, as the calculator makes one: the
// tape cut there and worked out again, told as lines replaced from 0.
#pragma once

#include <vector>

#include "Tape.h"

namespace zumivo::testing {

inline void CorrectFirstLine(Tape& tape, double amount) {
  std::vector<TapeLine> lines;
  for (std::size_t i = 0; i < tape.Size(); ++i) lines.push_back(tape[i]);
  tape.BeginRewrite(0);
  tape.Append(amount, TapeMark::Add);
  for (std::size_t i = 1; i < lines.size(); ++i) tape.Append(lines[i].amount, lines[i].mark);
  tape.EndRewrite(0);
}

}  // namespace zumivo::testing
