// zumivo-batch: the conformance driver.  Reads one request a line on
// standard input and answers each with exactly one line, flushed at once, so
// that the adding-machine logic can be checked against a table of
// expectations without a window.  The requests are listed in README.md.
#include <iostream>
#include <string>

#include "BatchSession.h"
#include "Extended.h"

int main() {
  zumivo::UseExtendedPrecision();
  zumivo::BatchSession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << session.Answer(line) << '\n' << std::flush;
  }
  return 0;
}
