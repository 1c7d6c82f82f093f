// The tape's cost: appending a line next to the keypad operation that
// appends it, in the same run, and the memory of a million-line tape.
//
//   build/bench/tape_bench
//
// First prints the memory of 1,000,000 lines written by the keypad + key
// (resident and heap, per line), then the benchmarks, then
// "tape line append / keypad + release ...: N.N %" for each tape size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "ResidentMemory.h"
#include "Tape.h"

namespace {

using namespace zumivo;

constexpr std::size_t kMillion = 1'000'000;

// Each benchmark clears its tape after state.range(0) lines: 2^14 keeps the
// tape's storage warm and reused (the cost of the append itself); 2^20 grows
// it to a million lines again and again, so the fresh pages and the copies
// of a growing tape are paid as a long day at the keypad pays them.

void BM_TapeAppend(benchmark::State& state) {
  Tape tape;
  double amount = 1.25;
  for (auto _ : state) {
    tape.Append(amount, TapeMark::Add);
    amount += 1;
    if (tape.Size() == static_cast<std::size_t>(state.range(0))) tape.Clear();
  }
  benchmark::DoNotOptimize(tape.Size());
}
BENCHMARK(BM_TapeAppend)->Arg(1 << 14)->Arg(1 << 20);

// The release of keypad + with 1,234.5 keyed: the sum, the display text, the
// caret, and its tape line.
void BM_KeypadAddRelease(benchmark::State& state) {
  HeadlessTextBox box;
  Calculator calculator(box);
  box.SetClipboard("1234.5");
  calculator.Paste();
  calculator.Memo1KeyUp(vk::Add);
  for (auto _ : state) {
    calculator.Memo1KeyUp(vk::Add);
    Tape& tape = calculator.GetTape();
    if (tape.Size() == static_cast<std::size_t>(state.range(0))) tape.Clear();
  }
  benchmark::DoNotOptimize(calculator.State().Sum);
}
BENCHMARK(BM_KeypadAddRelease)->Arg(1 << 14)->Arg(1 << 20);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      ns_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [lines, append] : ns_["BM_TapeAppend"]) {
      const double key = ns_["BM_KeypadAddRelease"][lines];
      if (append <= 0 || key <= 0) continue;
      std::printf(
          "tape line append / keypad + release, cleared every %s lines: %.1f %% "
          "(%.2f ns of %.1f ns, CPU)\n",
          lines.c_str(), 100 * append / key, append, key);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> ns_;  // function, args: ns
};

// Before any benchmark, so that no freed memory of theirs is reused.
void ReportMillionLineMemory() {
  HeadlessTextBox box;
  Calculator calculator(box);
  box.SetClipboard("0.01");
  calculator.Paste();
  calculator.Memo1KeyUp(vk::Add);
  calculator.GetTape().Clear();
  const bench::Memory before = bench::MemoryNow();
  for (std::size_t i = 0; i < kMillion; ++i) calculator.Memo1KeyUp(vk::Add);
  const bench::Memory after = bench::MemoryNow();
  const double lines = static_cast<double>(calculator.GetTape().Size());
  std::printf(
      "1,000,000-line tape (keypad +): %zu lines, resident +%.1f MB (%.1f bytes/line), "
      "heap +%.1f MB (%.1f bytes/line)\n",
      calculator.GetTape().Size(), (after.resident - before.resident) / 1e6,
      (after.resident - before.resident) / lines, (after.heap - before.heap) / 1e6,
      (after.heap - before.heap) / lines);
}

}  // namespace

int main(int argc, char** argv) {
  ReportMillionLineMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
