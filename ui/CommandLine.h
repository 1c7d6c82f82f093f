// The command line: --help and --version, answered before any window or
// display is needed, and --tape.  Every other argument is refused, so that
// nothing else on the command line changes what the window does.
#pragma once

#include <optional>

namespace zumivo {

struct CommandLine {
  // Set when the program ends at once with this exit code: 0 after --help or
  // --version (printed on standard output), 2 after an option it does not
  // know or a stray argument (the usage on standard error).
  std::optional<int> exitCode;
  // --tape: the window starts with the tape shown.
  bool tape = false;
};

CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace zumivo
