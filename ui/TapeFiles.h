// What the tape does with files: 保存, 開く, 印刷, コピー and クリア of the
// edit menu, and the kept tape (the earlier runs read at start, this run's
// lines written as they come).  The form owns it and its menu items call
// it; it drives the panel, the history and the notice lines the form shows.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Calculator.h"
#include "KeptTape.h"
#include "TapeFileText.h"
#include "TapePrintRows.h"

class QAction;
class QConcatenateTablesProxyModel;
class QPrinter;
class QWidget;

namespace zumivo {

class KeepingNotice;
class TapeEditor;
class TapeFileLoader;
class TapeFileProgress;
class TapeHistoryModel;
class TapeModel;
class TapePanel;

// The form's parts the tape's files read and change.
struct TapeFileParts {
  QWidget& window;   // the boxes' and dialogs' parent
  QWidget& display;  // where the keyboard goes back after a dialog
  Calculator& calculator;
  TapeModel& live;
  TapeHistoryModel& history;
  QConcatenateTablesProxyModel& shown;  // the history, then the live tape
  TapePanel& panel;
  TapeEditor& editor;
  QAction& showTape;  // テープ, checked while the panel shows
  KeepingNotice& notice;
  TapeFileProgress& progress;
};

class TapeFiles final : public QObject {
  Q_OBJECT

 public:
  explicit TapeFiles(const TapeFileParts& parts);
  ~TapeFiles() override;

  // The edit menu's tape commands.
  void CopyClick();
  void SaveClick();
  void OpenClick();
  void PrintClick();
  void ClearClick();

  // Writes the tape's text to path; a failure is shown in the error box and
  // leaves no file behind.  Returns whether it was written.
  bool SaveTapeTo(const QString& path);
  // Opens the tape file at path to show it as history above a divider
  // naming the file.  What is no regular file is refused at once in a box
  // (false); otherwise the file is read in the background while the window
  // takes keys, and Opened(opened) tells the outcome: a file that is no
  // whole tape is refused in a box and changes nothing, figures that do not
  // add up are listed in a box, 中止 leaves the tape as it was.
  bool OpenTapeFrom(const QString& path);
  bool IsOpeningTapeFile() const;
  // Paints the whole tape (history and live) on printer: what the print
  // dialog's preview, its printers and its PDF file get.
  void PrintTapeOn(QPrinter& printer) const;
  // The rows PrintTapeOn prints, read from the tape as they are painted:
  // valid while the tape is unchanged.
  TapeRowsToPrint RowsToPrint() const;
  // Shows the tape kept in folder as history and keeps this run's tape there
  // from now on.  The kept tape is read in the background: Restored() is
  // emitted once it is shown; a damaged kept tape, or one that cannot be
  // kept, is then reported on the notice.  options: how the journal is
  // read and written (a test's failing disk or memory); this run's start is
  // set here.
  void KeepTape(const QString& folder, KeptTapeOptions options = {});
  bool IsTapeRestored() const { return tapeRestored_; }

 signals:
  void Restored();
  void Opened(bool opened);

 private:
  // Shows the kept tape once it is read; called early (waiting for the
  // reading) by the commands that change the history, so that they change
  // it whole and are kept.
  void FinishRestoring();
  void ShowRestoredTape(RestoredTape restored);
  // Shows the kept runs read so far above those shown.
  void ShowReadRuns();
  // The kept tape's reading on the progress line, once it has taken a
  // moment.
  void ShowRestoreProgress();
  // Tells the user, on the notice, that this run's tape is no longer kept.
  void ReportKeepingStopped(const QString& why);
  void BuildTapeFileLoading();
  // The tape file read in the background, shown above the live tape.
  bool ShowOpenedTape(const QString& path, OpenedTape opened, std::string records);
  bool RefuseTapeFile(const QString& path, const QString& why);
  // What the panel shows, as text: the history, then the live tape.
  QString TapeText() const;
  // The same as a tape file: every line's exact amount, note and dividers.
  QString TapeFileText() const;

  TapeFileParts parts_;
  // Follows the calculator's tape: the form keeps this object after the
  // calculator, so that it goes first.
  std::unique_ptr<KeptTape> keptTape_;
  std::future<RestoredTape> restoring_;
  bool tapeRestored_ = false;
  // Kept runs read by the restore's thread and not yet shown, the newest
  // first.
  std::mutex readRunsMutex_;
  std::vector<KeptRun> readRuns_;
  // How much of the kept tape is read, told by the reading thread and shown
  // ten times a second.
  std::atomic<std::uint64_t> restoreRead_{0}, restoreSize_{0};
  QTimer restoreTicks_;
  QElapsedTimer restoreClock_;
  bool restoreProgressShown_ = false;
  TapeFileLoader* tapeFileLoader_ = nullptr;
  QString openingPath_;
};

}  // namespace zumivo
