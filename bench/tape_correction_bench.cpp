// Corrections against keying: correcting the first line of a long tape
// replays everything after it, so it is set against keying those lines; a
// correction near the end replays only the keys from the corrected one on,
// so it is set against one key (once more with notes on many lines, which
// a correction must not look through).  Ratios, measured in the same run;
// and the bytes the tape and its record of steps take per line.
//
//   build/bench/tape_correction_bench
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "Stroke.h"

namespace {

using namespace zumivo;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// One line: a keypad digit and +, as a column of figures is keyed.
void KeyLine(Calculator& calculator, HeadlessTextBox& box, int i) {
  Stroke(calculator, box, static_cast<VirtualKey>(vk::Numpad1 + i % 9));
  Stroke(calculator, box, vk::Add);
}

// A correction the calculator refuses would time nothing: the run stops.
void Correct(Calculator& calculator, std::size_t line, double amount) {
  if (calculator.CorrectLine(line, amount) != TapeEditRefusal::None) {
    std::fprintf(stderr, "line %zu refused a correction\n", line);
    std::exit(1);
  }
}

void Measure(int lines) {
  HeadlessTextBox box;
  Calculator calculator(box);
  auto start = Clock::now();
  for (int i = 0; i < lines; ++i) KeyLine(calculator, box, i);
  const double keying = Seconds(start);

  start = Clock::now();
  Correct(calculator, 0, 5);
  const double first = Seconds(start);

  // Near the end: the average of many, each against the key it stands for.
  constexpr int kNearEnd = 1000;
  start = Clock::now();
  for (int i = 0; i < kNearEnd; ++i) {
    Correct(calculator, static_cast<std::size_t>(lines - 2 - i % 8), 1 + i % 7);
  }
  const double nearEnd = Seconds(start) / kNearEnd;
  const double oneKey = keying / lines;

  // The last line: the correction replays its own key and the one before.
  start = Clock::now();
  for (int i = 0; i < kNearEnd; ++i) {
    Correct(calculator, static_cast<std::size_t>(lines - 1), 1 + i % 7);
  }
  const double last = Seconds(start) / kNearEnd;

  // Notes on every tenth line must not make a correction near the end
  // look at all of them.
  for (int i = 0; i < lines; i += 10) {
    calculator.GetTape().SetNote(static_cast<std::size_t>(i), "note");
  }
  start = Clock::now();
  for (int i = 0; i < kNearEnd; ++i) {
    Correct(calculator, static_cast<std::size_t>(lines - 2 - i % 8), 1 + i % 7);
  }
  const double noted = Seconds(start) / kNearEnd;

  const Tape& tape = calculator.GetTape();
  const double bytes =
      static_cast<double>(tape.Lines().capacity() * sizeof(TapeLine) + calculator.RecordBytes()) /
      static_cast<double>(tape.Size());
  std::printf("%d lines: keyed in %.3f s; first line corrected in %.3f s (%.2f x the keying)\n",
              lines, keying, first, first / keying);
  std::printf("  a line near the end corrected in %.2f us (%.1f x one line keyed, %.2f us)\n",
              nearEnd * 1e6, nearEnd / oneKey, oneKey * 1e6);
  std::printf("  the last line corrected in %.2f us (%.1f x one line keyed)\n", last * 1e6,
              last / oneKey);
  std::printf("  near the end with a note on every tenth line: %.2f us (%.1f x one line keyed)\n",
              noted * 1e6, noted / oneKey);
  std::printf("  tape and record: %.1f bytes per line (tape %zu B, record %zu B, capacity)\n",
              bytes, tape.Lines().capacity() * sizeof(TapeLine), calculator.RecordBytes());
}

}  // namespace

int main() {
  for (const int lines : {100'000, 1'000'000}) Measure(lines);
}
