// The kept tape's cost: a keypad + release with the journal following the
// tape (write and fdatasync, and write alone) against the same key with no
// journal, in one run; the journal's bytes per kept line; its growth by
// corrections of early lines; and how soon a large one shows its newest
// run.
//
//   build/bench/journal_bench                      # the figures
//   build/bench/journal_bench --make DIR LINES [RUNS]
//                                 # a journal of LINES lines in DIR (for
//                                 # start-up), keyed; or written at once in
//                                 # RUNS runs
//
// The journal is written under $TMPDIR (/tmp by default): run it where the
// user's state folder would be, on the same kind of disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "KeptTape.h"

namespace {

using namespace zumivo;
namespace fs = std::filesystem;

std::string TemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zumivo-journal-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// 0: no journal; 1: write, fdatasync in the background (the program's way);
// 2: write only; 3: write and fdatasync in the key's path.
void BM_KeypadAddRelease(benchmark::State& state) {
  const std::string folder = TemporaryFolder();
  HeadlessTextBox box;
  Calculator calculator(box);
  std::unique_ptr<KeptTape> kept;
  if (state.range(0) != 0) {
    KeptTapeOptions options;
    options.sync = state.range(0) == 1;  // 3 syncs below, in the loop
    kept = std::make_unique<KeptTape>(folder, options);
    kept->Open();
    kept->Follow(calculator.GetTape());
  }
  // The same file once more, to sync it in the key's path.
  const int journal = ::open((folder + "/" + KeptTape::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
  box.SetClipboard("1234.5");
  calculator.Paste();
  calculator.Memo1KeyUp(vk::Add);
  for (auto _ : state) {
    calculator.Memo1KeyUp(vk::Add);
    Tape& tape = calculator.GetTape();
    if (state.range(0) == 3) ::fdatasync(journal);
    if (tape.Size() == 1u << 14) tape.Clear();
  }
  benchmark::DoNotOptimize(calculator.State().Sum);
  kept.reset();
  if (journal >= 0) ::close(journal);
  fs::remove_all(folder);
}
BENCHMARK(BM_KeypadAddRelease)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      ns_[run.run_name.args] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double off = ns_["0"];
    if (off <= 0) return;
    const char* const ways[] = {"", "write, background fdatasync (the program's way)", "write only",
                                "write and fdatasync in the key's path"};
    for (const char* arg : {"1", "2", "3"})
      std::printf("keypad + with the journal (%s) / without: %.1fx (%.0f ns of %.0f ns)\n",
                  ways[arg[0] - '0'], ns_[arg] / off, ns_[arg], off);
  }

 private:
  std::map<std::string, double> ns_;  // args: ns
};

// Keys lines with keypad + into a journal in folder, without syncing.
void MakeJournal(const std::string& folder, std::size_t lines, bool withNotes) {
  KeptTapeOptions options;
  options.sync = false;
  options.startedAt = 1'800'000'000;
  KeptTape kept(folder, options);
  kept.Open();
  HeadlessTextBox box;
  Calculator calculator(box);
  kept.Follow(calculator.GetTape());
  box.SetClipboard("1234.5");
  calculator.Paste();
  while (calculator.GetTape().Size() < lines) {
    calculator.Memo1KeyUp(vk::Add);
    const std::size_t last = calculator.GetTape().Size() - 1;
    if (withNotes && last % 10 == 0) calculator.GetTape().SetNote(last, "交通費");
  }
}

// A journal of lines in runs runs, each started an hour after the one
// before, written at once (keying them would read the growing journal at
// each start).
void MakeRunsJournal(const std::string& folder, std::size_t lines, std::size_t runs) {
  std::vector<KeptRun> kept(runs);
  for (std::size_t r = 0; r < runs; ++r) {
    kept[r].startedAt = 1'800'000'000 + static_cast<std::int64_t>(r) * 3600;
    const std::size_t count = lines / runs + (r < lines % runs ? 1 : 0);
    kept[r].lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      kept[r].lines.push_back(
          TapeLine{static_cast<double>(r * 1000 + i % 1000) + 0.5, TapeMark::Add});
  }
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);
  const std::string path = folder + "/" + KeptTape::kFileName;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << JournalOf(kept);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// Five million lines in twenty runs, and in one: how soon the newest run
// is handed over to be shown, and how soon all are, against reading the
// whole journal in one pass (as it was read before the newest run came
// first).  Medians of five, taking turns.
void ReportNewestRunFirst(std::size_t kRuns) {
  constexpr std::size_t kLines = 5'000'000;
  const std::string folder = TemporaryFolder();
  MakeRunsJournal(folder, kLines, kRuns);
  const std::string path = folder + "/" + KeptTape::kFileName;
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  std::vector<double> onePass, newest, all;
  for (int turn = 0; turn < 5; ++turn) {
    {
      const auto start = Clock::now();
      std::ifstream in(path, std::ios::binary);
      JournalReader reader(fs::file_size(path), true);
      std::string chunk(1u << 20, '\0');
      while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        reader.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
      const KeptJournal read = reader.Finish();
      onePass.push_back(ms(Clock::now() - start));
      if (read.runs.size() != kRuns) std::abort();
    }
    {
      KeptTapeOptions options;
      options.sync = false;
      KeptTape kept(folder, options);
      std::size_t runs = 0;
      const auto start = Clock::now();
      kept.Open([&](KeptRun) {
        if (runs++ == 0) newest.push_back(ms(Clock::now() - start));
      });
      all.push_back(ms(Clock::now() - start));
      if (runs != kRuns) std::abort();
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double base = median(onePass);
  std::printf(
      "kept tape of %zu lines in %zu run%s (%.0f MB): newest run shown after %.0f ms, all after "
      "%.0f ms; the whole journal read in one pass %.0f ms: newest %.2fx, all %.2fx\n",
      kLines, kRuns, kRuns == 1 ? "" : "s", fs::file_size(path) / 1e6, median(newest), median(all),
      base, median(newest) / base, median(all) / base);
  fs::remove_all(folder);
}

void ReportBytesPerLine() {
  constexpr std::size_t kLines = 1'000'000;
  for (const bool notes : {false, true}) {
    const std::string folder = TemporaryFolder();
    MakeJournal(folder, kLines, notes);
    const auto bytes = fs::file_size(folder + "/" + KeptTape::kFileName);
    std::printf("journal of %zu lines%s: %.1f MB, %.1f bytes per kept line\n", kLines,
                notes ? " (a note on every 10th)" : "", bytes / 1e6,
                static_cast<double>(bytes) / kLines);
    fs::remove_all(folder);
  }
}

// Corrections of early lines append the rest of the tape again, until a
// compaction drops what they replaced: the journal after 100 of them on a
// 100,000-line tape, against a journal holding just that tape.
void ReportGrowthByEarlyCorrections() {
  constexpr std::size_t kLines = 100'000;
  const std::string folder = TemporaryFolder();
  KeptTapeOptions options;
  options.sync = false;
  KeptTape kept(folder, options);
  kept.Open();
  HeadlessTextBox box;
  Calculator calculator(box);
  kept.Follow(calculator.GetTape());
  // Each line an amount of its own (a repeated + is a result, not to be
  // corrected).
  box.SetClipboard("1234.5");
  while (calculator.GetTape().Size() < kLines) {
    calculator.Paste();
    calculator.Memo1KeyUp(vk::Add);
  }
  for (std::size_t i = 0; i < 100; ++i) {
    const auto refusal = calculator.CorrectLine(i * 10, 100.0 + static_cast<double>(i));
    if (refusal != TapeEditRefusal::None) {
      std::printf("line %zu refused: %d\n", i * 10, static_cast<int>(refusal));
      std::abort();
    }
  }
  // Right after the last correction a compaction may still be under way
  // in the background; the program puts it in place with the next change.
  kept.KeepNow();
  const auto bytes = fs::file_size(folder + "/" + KeptTape::kFileName);
  kept.FinishCompaction();
  const auto compacted = fs::file_size(folder + "/" + KeptTape::kFileName);
  const Tape& tape = calculator.GetTape();
  KeptRun run{0, {}, {}, {}};
  for (std::size_t i = 0; i < tape.Size(); ++i) {
    run.lines.push_back(tape[i]);
    if (const TapeLineExtra* extra = tape.Extra(i)) run.extras[i] = *extra;
  }
  const auto own = static_cast<double>(JournalSizeOf({run}));
  std::printf(
      "journal after 100 early corrections of a %zu-line tape / the tape's own: %.2fx "
      "(%.1f MB of %.1f MB); once the compaction under way is in place: %.2fx\n",
      kLines, static_cast<double>(bytes) / own, static_cast<double>(bytes) / 1e6, own / 1e6,
      static_cast<double>(compacted) / own);
  fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--make") {
    const std::size_t runs = argc == 5 ? std::stoul(argv[4]) : 0;
    if (runs > 0)
      MakeRunsJournal(argv[2], std::stoul(argv[3]), runs);
    else
      MakeJournal(argv[2], std::stoul(argv[3]), false);
    return 0;
  }
  ReportBytesPerLine();
  ReportGrowthByEarlyCorrections();
  ReportNewestRunFirst(20);
  ReportNewestRunFirst(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
