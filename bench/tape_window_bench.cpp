// The tape panel with a million lines: the memory the window adds to the
// tape's own, and how long the things a user does with it take.  Memory is
// the growth over the million keys of the heap in use (malloc's own count)
// and of the resident pages (/proc/self/statm), each per line.
//
// First, two costs as ratios measured in the same run (issue 22):
//  - keypad + against a keypad digit, in CPU time, with the panel shown:
//    each key pressed and released as the display gets it and then painted,
//    as a user's keys are (target: + at most twice a digit);
//  - correcting line 1 of a 1,000,000-line tape with the panel shown
//    against the same with it hidden: the panel's share of the correction
//    (target: at most 10 %).
//
//   build/bench/tape_window_bench [--keys | --ratios]
//     offscreen unless QT_QPA_PLATFORM says; --keys: the first ratio only,
//     --ratios: the two ratios only
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ResidentMemory.h"
#include "Unit1.h"

namespace {

constexpr int kMillion = 1'000'000;

double Ms(QElapsedTimer& timer) {
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  timer.restart();
  return ms;
}

// Keys released, and what they posted handled every so often, as the event
// loop does between a user's keys.  A million keys without it would build a
// queue of a million posted events (one per line, the scroll bar's range)
// that no user can build; handling them after every key would measure a
// million paints.
constexpr int kKeysBetweenEvents = 1000;

void KeyAsTyped(TForm1& form, zumivo::VirtualKey key, int i) {
  form.Memo1KeyUp(key);
  if (i % kKeysBetweenEvents == 0) QApplication::processEvents();
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A keypad key pressed and released on the display, and what that posted
// (the paint) handled: the CPU seconds it took.
double KeypadKey(TForm1& form, Qt::Key key, const QString& text) {
  const double start = CpuSeconds();
  QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, text);
  QApplication::sendEvent(form.Memo1, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier, text);
  QApplication::sendEvent(form.Memo1, &release);
  QApplication::processEvents();
  return CpuSeconds() - start;
}

// Keypad + against a digit: "1 +" keyed again and again, each key painted.
void PlusAgainstDigit(TForm1& form) {
  constexpr int kLines = 2000;
  for (int i = 0; i < 50; ++i) {  // warm: the panel full of rows
    KeypadKey(form, Qt::Key_1, QStringLiteral("1"));
    KeypadKey(form, Qt::Key_Plus, QStringLiteral("+"));
  }
  double digit = 0, plus = 0;
  for (int i = 0; i < kLines; ++i) {
    digit += KeypadKey(form, Qt::Key_1, QStringLiteral("1"));
    plus += KeypadKey(form, Qt::Key_Plus, QStringLiteral("+"));
  }
  std::printf(
      "keypad digit %.1f us CPU, keypad + %.1f us CPU, with the panel %s: "
      "+ / digit = %.2f%s\n",
      digit / kLines * 1e6, plus / kLines * 1e6, form.TapeList1->isVisible() ? "shown" : "hidden",
      plus / digit, form.TapeList1->isVisible() ? " (target <= 2)" : "");
}

// A keypad digit and + as the display takes them (the key-down rule, the
// box typing the key's character, the release), without the key events.
void KeyLine(TForm1& form, int i) {
  const auto digit = static_cast<zumivo::VirtualKey>(zumivo::vk::Numpad1 + i % 9);
  form.Memo1KeyDown(digit);
  form.Memo1->insertPlainText(QString(QChar(u'1' + i % 9)));
  form.Memo1KeyUp(digit);
  form.Memo1KeyDown(zumivo::vk::Add);
  form.Memo1->insertPlainText(QStringLiteral("+"));
  form.Memo1KeyUp(zumivo::vk::Add);
  if (i % kKeysBetweenEvents == 0) QApplication::processEvents();
}

// Correcting line 1 of a million-line tape, panel shown and hidden.
void CorrectionNearTheStart(TForm1& form) {
  form.TapeClear1->trigger();
  for (int i = 0; i < kMillion; ++i) KeyLine(form, i);
  QApplication::processEvents();
  // Shown and hidden in turn, each six times; the median of each, as the
  // machine's other work comes and goes.
  std::vector<double> seconds[2];
  for (int i = 0; i < 12; ++i) {
    const bool shown = i % 2 == 0;
    if (shown != form.TapeList1->isVisible()) form.Tape1->trigger();
    form.TapeList1->scrollToTop();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.TapeEditor1->CorrectTo(0, 2 + i, QString());
    QApplication::processEvents();
    seconds[shown ? 0 : 1].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  const auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  const double shownMs = median(seconds[0]) * 1e3, hiddenMs = median(seconds[1]) * 1e3;
  std::printf(
      "correcting line 1 of %d: %.0f ms with the panel shown, %.0f ms hidden (medians): "
      "the panel's share %.1f %% (target <= 10 %%)\n",
      form.TapeLines().rowCount(), shownMs, hiddenMs, 100 * (shownMs - hiddenMs) / shownMs);
  if (form.TapeList1->isVisible()) form.Tape1->trigger();
  form.TapeClear1->trigger();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  QApplication::processEvents();
  const zumivo::VirtualKey add = zumivo::vk::Add;
  QElapsedTimer timer;

  PlusAgainstDigit(form);
  form.Tape1->trigger();
  PlusAgainstDigit(form);
  if (QApplication::arguments().contains(QStringLiteral("--keys"))) return 0;
  form.Tape1->trigger();
  CorrectionNearTheStart(form);
  if (QApplication::arguments().contains(QStringLiteral("--ratios"))) return 0;

  // The same key with the panel hidden and shown: what showing it costs.
  constexpr int kSample = 100'000;
  for (bool shown : {false, true}) {
    if (shown) form.Tape1->trigger();
    form.TapeClear1->trigger();
    QApplication::processEvents();
    timer.start();
    for (int i = 0; i < kSample; ++i) KeyAsTyped(form, add, i);
    QApplication::processEvents();
    std::printf("keypad + with the panel %s: %.2f us per key\n", shown ? "shown" : "hidden",
                Ms(timer) * 1000 / kSample);
  }
  form.TapeClear1->trigger();

  // Keypad + released a million times, each with the panel shown and
  // following the newest line.
  form.Memo1KeyUp(add);
  QApplication::processEvents();
  const zumivo::bench::Memory before = zumivo::bench::MemoryNow();
  timer.restart();
  for (int i = 1; i < kMillion; ++i) KeyAsTyped(form, add, i);
  QApplication::processEvents();
  const double keying = Ms(timer);
  const zumivo::bench::Memory after = zumivo::bench::MemoryNow();
  const int rows = form.TapeLines().rowCount();
  std::printf("%d lines keyed with the panel shown: %.0f ms (%.2f us per key)\n", rows, keying,
              keying * 1000 / rows);
  std::printf("resident +%.1f MB (%.1f bytes/line), heap +%.1f MB (%.1f bytes/line)\n",
              (after.resident - before.resident) / 1e6,
              static_cast<double>(after.resident - before.resident) / rows,
              (after.heap - before.heap) / 1e6,
              static_cast<double>(after.heap - before.heap) / rows);
  const zumivo::Calculator& calculator = form.Calculator();
  std::printf(
      "  of which the tape's lines %.1f MB and the record of keys for corrections %.1f MB\n",
      static_cast<double>(calculator.GetTape().Lines().capacity() * sizeof(zumivo::TapeLine)) / 1e6,
      static_cast<double>(calculator.RecordBytes()) / 1e6);

  QScrollBar* bar = form.TapeList1->verticalScrollBar();
  timer.restart();
  form.TapeList1->scrollToTop();
  form.TapeList1->viewport()->repaint();
  const double top = Ms(timer);
  bar->setValue(bar->maximum() / 2);
  form.TapeList1->viewport()->repaint();
  const double middle = Ms(timer);
  form.TapeList1->scrollToBottom();
  form.TapeList1->viewport()->repaint();
  const double bottom = Ms(timer);
  std::printf("scroll and paint: top %.2f ms, middle %.2f ms, bottom %.2f ms\n", top, middle,
              bottom);

  const QString text = form.TapeLines().PlainText();
  const double copy = Ms(timer);
  QTemporaryDir dir;
  const bool saved = form.SaveTapeTo(dir.filePath(QStringLiteral("tape.txt")));
  const double save = Ms(timer);
  std::printf("copy text: %.0f ms (%.1f MB of text); save: %.0f ms (%s)\n", copy,
              text.toUtf8().size() / 1e6, save, saved ? "written" : "FAILED");
  return saved ? 0 : 1;
}
