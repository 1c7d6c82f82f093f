// テープを開く... with a 5,000,000-line tape file, in one run:
//  - the window's longest frame while the file opens, against the longest
//    with nothing opening: a timer on the window's thread ticks every 10 ms
//    and the longest gap between two ticks is taken, first for as long as
//    the opening takes with nothing to do, then while the file opens;
//  - the memory the opened tape takes per line (growth of the resident
//    pages, and of their peak) against the same number of lines of a kept
//    tape restored at start (target: at most twice).
//
//   build/bench/tape_open_bench [LINES [--not-kept]]
//     offscreen unless QT_QPA_PLATFORM says; LINES: 5000000 unless given;
//     --not-kept: the window that opens the file keeps no tape, so that the
//     share of writing the opened lines to the kept tape shows
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "KeptTape.h"
#include "ResidentMemory.h"
#include "TapeJournal.h"
#include "Unit1.h"

namespace {

// The resident pages' peak since the last reset (VmHWM), in bytes.
std::size_t PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string word;
  std::size_t kb = 0;
  while (status >> word)
    if (word == "VmHWM:") status >> kb;
  return kb * 1024;
}

void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Growth {
  double resident, peak;  // bytes per line
};

// The longest gap between ticks of a 10 ms timer on the window's thread
// until done() holds; ms.
template <typename Done>
double LongestFrameUntil(Done done) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticks.start();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  longest = std::max(longest, clock.nsecsElapsed() - last);
  return static_cast<double>(longest) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long lines = argc > 1 ? std::stol(argv[1]) : 5'000'000;
  const bool keeping = !(argc > 2 && std::string(argv[2]) == "--not-kept");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tape.txt"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const QByteArray line("1\t+\t\t3ff0000000000000\n");
    QByteArray block;
    for (int i = 0; i < 10000; ++i) block += line;
    for (long i = 0; i < lines / 10000; ++i) file.write(block);
  }
  const QString kept = dir.filePath(QStringLiteral("kept"));
  {
    // A kept tape of the same lines, as an earlier run left it.
    zumivo::KeptTape make(kept.toStdString());
    make.Open();
    zumivo::KeptRun run{1,
                        std::vector<zumivo::TapeLine>(static_cast<std::size_t>(lines),
                                                      {1.0, zumivo::TapeMark::Add}),
                        {},
                        {}};
    std::ofstream(make.JournalPath(), std::ios::binary | std::ios::trunc)
        << zumivo::JournalOf({run});
  }
  malloc_trim(0);

  // The kept tape restored at start: its memory per line.
  Growth keptGrowth{};
  {
    ResetPeak();
    const auto before = zumivo::bench::MemoryNow().resident;
    auto form = std::make_unique<TForm1>();
    form->show();
    form->KeepTape(kept);
    while (!form->IsTapeRestored()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    keptGrowth = {static_cast<double>(zumivo::bench::MemoryNow().resident - before) / lines,
                  static_cast<double>(PeakResident() - before) / lines};
    if (form->TapeHistory().rowCount() != lines + 1) {
      std::fprintf(stderr, "kept tape: %d rows\n", form->TapeHistory().rowCount());
      return 1;
    }
  }
  malloc_trim(0);

  auto form = std::make_unique<TForm1>();
  form->show();
  if (keeping) {
    form->KeepTape(dir.filePath(QStringLiteral("state")));
    while (!form->IsTapeRestored()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
  malloc_trim(0);

  ResetPeak();
  const auto before = zumivo::bench::MemoryNow().resident;
  QSignalSpy opened(form.get(), &TForm1::TapeFileOpened);
  QElapsedTimer took;
  took.start();
  if (!form->OpenTapeFrom(path)) return 1;
  const double openFrame = LongestFrameUntil([&] { return !opened.isEmpty(); });
  const qint64 openMs = took.elapsed();
  if (!opened.takeFirst().at(0).toBool() || form->TapeHistory().rowCount() != lines + 1) {
    std::fprintf(stderr, "not opened\n");
    return 1;
  }
  // The same time with nothing opening.
  QElapsedTimer idle;
  idle.start();
  const double idleFrame = LongestFrameUntil([&] { return idle.elapsed() >= openMs; });
  // The opened lines' records are let go of once the journal's writer has
  // written them: the memory is taken when the journal holds at least as
  // many bytes as the kept tape of the same lines.
  const auto journalSize = [](const QString& folder) {
    return QFileInfo(folder + u'/' + QLatin1String(zumivo::KeptTape::kFileName)).size();
  };
  if (keeping)
    LongestFrameUntil(
        [&] { return journalSize(dir.filePath(QStringLiteral("state"))) >= journalSize(kept); });
  const Growth openGrowth{static_cast<double>(zumivo::bench::MemoryNow().resident - before) / lines,
                          static_cast<double>(PeakResident() - before) / lines};

  std::printf("opening a %ld-line tape file took %lld ms\n", lines, static_cast<long long>(openMs));
  std::printf("longest frame while it opened / with nothing opening: %.1f ms / %.1f ms = %.1fx\n",
              openFrame, idleFrame, openFrame / idleFrame);
  std::printf(
      "memory per line, opened / kept: resident %.1f / %.1f B = %.2fx, "
      "peak %.1f / %.1f B = %.2fx\n",
      openGrowth.resident, keptGrowth.resident, openGrowth.resident / keptGrowth.resident,
      openGrowth.peak, keptGrowth.peak, openGrowth.peak / keptGrowth.peak);
  return 0;
}
