// Speed of the number-text conversions against the C library's, on the same
// values in the same run, and of Paste on long clipboard texts.
//
//   build/bench/calc_bench            all benchmarks, then the ratios
//   build/bench/calc_bench --benchmark_repetitions=5   ratios of the medians
//
// The closing lines print how many times faster FormatDisplay is than
// snprintf("%.17g") and ReadNumber than strtod, each as built (the x87 unit
// on x86) and on the software model of the extended format (the "Soft"
// benchmarks), and the model against the build's own; then the complexity
// fit of Paste.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Calculator.h"
#include "Extended.h"
#include "FormatDisplay.h"
#include "HeadlessTextBox.h"
#include "ReadNumber.h"
#include "SoftConversions.h"

namespace {

using namespace zumivo;

// What an adding machine sees: amounts with up to two decimals, results of
// divisions with all their digits, large and tiny values, and integers.
std::vector<double> ValueMix() {
  std::mt19937_64 random(12345);
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) {
    switch (i % 4) {
      case 0: values.push_back(static_cast<double>(random() % 100000000) / 100); break;
      case 1: values.push_back(static_cast<double>(random() % 1000000) / 7); break;
      case 2:
        values.push_back(std::ldexp(static_cast<double>(random() >> 11),
                                    static_cast<int>(random() % 200) - 150));
        break;
      default: values.push_back(static_cast<double>(random() % 1000000000)); break;
    }
  }
  return values;
}

// The same values as texts, in the form strtod's users usually give it.
std::vector<std::string> TextMix() {
  std::vector<std::string> texts;
  for (double v : ValueMix()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    texts.emplace_back(buffer);
  }
  return texts;
}

void BM_FormatDisplay(benchmark::State& state) {
  const std::vector<double> values = ValueMix();
  char out[kMaxDisplayBytes];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatDisplay(values[i++ % values.size()], Separators{}, out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FormatDisplay);

void BM_FormatDisplayString(benchmark::State& state) {
  const std::vector<double> values = ValueMix();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatDisplay(values[i++ % values.size()], Separators{}));
}
BENCHMARK(BM_FormatDisplayString);

void BM_SoftFormatDisplay(benchmark::State& state) {
  const std::vector<double> values = ValueMix();
  char out[kMaxDisplayBytes];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(softbench::FormatDisplay(values[i++ % values.size()], out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftFormatDisplay);

void BM_SnprintfG17(benchmark::State& state) {
  const std::vector<double> values = ValueMix();
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.17g", values[i++ % values.size()]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SnprintfG17);

void BM_ReadNumber(benchmark::State& state) {
  const std::vector<std::string> texts = TextMix();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadNumber(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ReadNumber);

void BM_SoftReadNumber(benchmark::State& state) {
  const std::vector<std::string> texts = TextMix();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(softbench::ReadNumber(texts[i++ % texts.size()]));
}
BENCHMARK(BM_SoftReadNumber);

void BM_Strtod(benchmark::State& state) {
  const std::vector<std::string> texts = TextMix();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtod(texts[i++ % texts.size()].c_str(), nullptr));
  }
}
BENCHMARK(BM_Strtod);

// Paste of a long clipboard text (digits with grouping commas): must grow
// linearly with the length.
void BM_Paste(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "123,";
  HeadlessTextBox box;
  Calculator calculator(box);
  for (auto _ : state) {
    box.SetClipboard(text);
    calculator.Paste();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Paste)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 16 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Prints the usual table, then the ratios the targets are stated in.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median (reported last) wins.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        times_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    auto ratio = [&](const char* baseline, const char* ours) {
      const auto b = times_.find(baseline), o = times_.find(ours);
      if (b == times_.end() || o == times_.end()) return;
      std::printf("%s vs %s: %.2fx faster\n", ours, baseline, b->second / o->second);
    };
    std::printf("\n");
    ratio("BM_SnprintfG17", "BM_FormatDisplay");
    ratio("BM_SnprintfG17", "BM_FormatDisplayString");
    ratio("BM_Strtod", "BM_ReadNumber");
    ratio("BM_SnprintfG17", "BM_SoftFormatDisplay");
    ratio("BM_Strtod", "BM_SoftReadNumber");
    ratio("BM_FormatDisplay", "BM_SoftFormatDisplay");
    ratio("BM_ReadNumber", "BM_SoftReadNumber");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  UseExtendedPrecision();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
