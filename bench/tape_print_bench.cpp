// Printing a long tape: a 1,000,000-line tape (a note on every tenth line)
// printed to a PDF file and shown in the print preview, against a
// 1,000-line tape measured in the same run.  Each measurement runs in a
// process of its own, so that one's freed memory does not hide the next
// one's growth.
//
//  - peak growth of resident memory while printing (VmHWM, reset before
//    printing, against the resident memory once the tape is built): the
//    million lines' against the thousand's (target: at most +64 MB);
//  - CPU time per printed page, the million lines' against the thousand's;
//  - the preview: its pages held, its peak growth, and what it still holds
//    once shown (the pages it keeps as pictures).
//
//   build/bench/tape_print_bench
//     offscreen unless QT_QPA_PLATFORM says
#include <time.h>

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>

#include "ResidentMemory.h"
#include "TapePrint.h"
#include "TapePrintRows.h"

namespace {

// The peak of resident memory since the last reset (/proc/self/status).
std::size_t PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::size_t kb = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kb;
      return kb * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// Sets the peak to what is resident now (Linux: "5" to clear_refs).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

// CPU time, not the clock's: the machine's other work does not count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int PdfPages(const QString& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  if (!info.waitForFinished()) return -1;
  for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// One measurement: prints "pages seconds peakGrowthBytes heldBytes".
int Measure(const QString& what, std::size_t lineCount) {
  std::vector<zumivo::TapeLine> lines;
  lines.reserve(lineCount);
  std::unordered_map<std::size_t, zumivo::TapeLineExtra> extras;
  for (std::size_t i = 0; i < lineCount; ++i) {
    lines.push_back({1234.5 + static_cast<double>(i % 1000), zumivo::TapeMark::Add});
    if (i % 10 == 0) extras[i].note = "家賃 " + std::to_string(i);
  }
  zumivo::TapeRowsToPrint rows({}, zumivo::Decimals::Full);
  rows.AddRun(
      lines,
      [&extras](std::size_t i) -> const zumivo::TapeLineExtra* {
        const auto it = extras.find(i);
        return it == extras.end() ? nullptr : &it->second;
      },
      QString());
  const QString date = QStringLiteral("2026-12-17 09:00");
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("tape.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  if (what == QLatin1String("pdf")) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  }
  QPrintPreviewWidget preview(&printer);  // made before the baseline: its own cost
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                   [&](QPrinter* p) { zumivo::PrintTape(*p, rows, date); });
  const std::size_t before = zumivo::bench::MemoryNow().resident;
  if (!ResetPeak()) return 1;
  const double start = CpuSeconds();
  int pages = 0;
  if (what == QLatin1String("pdf")) {
    zumivo::PrintTape(printer, rows, date);
  } else {
    preview.updatePreview();
    pages = preview.pageCount();
  }
  const double seconds = CpuSeconds() - start;
  const std::size_t peak = PeakResident();
  const std::size_t held = zumivo::bench::MemoryNow().resident;
  if (what == QLatin1String("pdf")) pages = PdfPages(pdf);
  std::printf("%d %.6f %zu %zd\n", pages, seconds, peak > before ? peak - before : 0,
              static_cast<std::ptrdiff_t>(held) - static_cast<std::ptrdiff_t>(before));
  return 0;
}

struct Result {
  int pages = 0;
  double seconds = 0, peak = 0, held = 0;
};

Result Run(const QString& what, std::size_t lines) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--one"), what, QString::number(lines)});
  child.waitForFinished(-1);
  Result r;
  std::sscanf(child.readAllStandardOutput().constData(), "%d %lf %lf %lf", &r.pages, &r.seconds,
              &r.peak, &r.held);
  return r;
}

constexpr double kMB = 1024.0 * 1024.0;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() == 4 && args[1] == QLatin1String("--one"))
    return Measure(args[2], args[3].toULongLong());

  constexpr std::size_t kSmall = 1000, kLarge = 1'000'000;
  for (const QString& what : {QStringLiteral("pdf"), QStringLiteral("preview")}) {
    const Result small = Run(what, kSmall), large = Run(what, kLarge);
    std::printf("%s, %zu lines: %d pages, %.3f s CPU, peak +%.1f MB, held +%.1f MB\n",
                qPrintable(what), kSmall, small.pages, small.seconds, small.peak / kMB,
                small.held / kMB);
    std::printf("%s, %zu lines: %d pages, %.3f s CPU, peak +%.1f MB, held +%.1f MB\n",
                qPrintable(what), kLarge, large.pages, large.seconds, large.peak / kMB,
                large.held / kMB);
    std::printf(
        "  %s: peak growth %.2fx the %zu-line tape's; time per page %.2fx\n", qPrintable(what),
        large.peak / std::max(small.peak, 1.0), kSmall,
        (large.seconds / std::max(large.pages, 1)) / (small.seconds / std::max(small.pages, 1)));
  }
  return 0;
}
