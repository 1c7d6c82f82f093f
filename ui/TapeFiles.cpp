#include "TapeFiles.h"

#include <QAction>
#include <QClipboard>
#include <QConcatenateTablesProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ExceptionBox.h"
#include "KeepingNotice.h"
#include "ModalBox.h"
#include "RegularFile.h"
#include "TapeEditor.h"
#include "TapeFile.h"
#include "TapeFileLoader.h"
#include "TapeFileProgress.h"
#include "TapeHistoryModel.h"
#include "TapeModel.h"
#include "TapePanel.h"
#include "TapePrint.h"

namespace zumivo {
namespace {

QString RefusalText(const QString& path, const QString& why) {
  return QStringLiteral("テープを開けませんでした（%1）: %2。").arg(path, why);
}

}  // namespace

TapeFiles::TapeFiles(const TapeFileParts& parts) : parts_(parts) {
  BuildTapeFileLoading();
  restoreTicks_.setInterval(100);
  connect(&restoreTicks_, &QTimer::timeout, this, &TapeFiles::ShowRestoreProgress);
}

TapeFiles::~TapeFiles() {
  // The restore's thread hands its result to this object: it ends first.
  if (restoring_.valid()) restoring_.wait();
}

// The kept tape is read in a thread of its own, so that the window maps as
// soon as it would without one (a million kept lines take a second to read
// on a slow disk); the keys work meanwhile, and what they add to the tape is
// kept once the reading is done.
void TapeFiles::KeepTape(const QString& folder, KeptTapeOptions options) {
  options.startedAt = QDateTime::currentSecsSinceEpoch();
  options.reading = [this, told = std::move(options.reading)](std::uint64_t read,
                                                              std::uint64_t size) {
    restoreRead_ = read;
    restoreSize_ = size;
    if (told) told(read, size);
  };
  keptTape_ = std::make_unique<KeptTape>(folder.toStdString(), std::move(options));
  // A failed write is told on the journal's writer thread: the notice is
  // shown on the window's, once the key or command under way is done.
  keptTape_->OnWriteStopped([this](const std::string& why) {
    QMetaObject::invokeMethod(
        this, [this, why = QString::fromStdString(why)] { ReportKeepingStopped(why); },
        Qt::QueuedConnection);
  });
  // Twenty million kept lines take some five seconds to read: an empty
  // history meanwhile must not look like a lost tape.
  restoreClock_.start();
  restoreTicks_.start();
  restoring_ = std::async(std::launch::async, [this, kept = keptTape_.get()] {
    // Each run is shown as soon as it is read, the newest first.
    RestoredTape restored = kept->Open([this](KeptRun run) {
      bool first = false;
      {
        const std::lock_guard lock(readRunsMutex_);
        first = readRuns_.empty();
        readRuns_.push_back(std::move(run));
      }
      if (first) QMetaObject::invokeMethod(this, &TapeFiles::ShowReadRuns, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(this, &TapeFiles::FinishRestoring, Qt::QueuedConnection);
    return restored;
  });
}

void TapeFiles::ShowRestoreProgress() {
  // A short tape is read before anyone could read the line: it would flash.
  constexpr qint64 kUnseenMs = 300;
  if (tapeRestored_ || restoreClock_.elapsed() < kUnseenMs) return;
  parts_.progress.ReadingKeptTape(restoreRead_, restoreSize_);
  restoreProgressShown_ = true;
}

void TapeFiles::FinishRestoring() {
  if (tapeRestored_ || !restoring_.valid()) return;
  ShowRestoredTape(restoring_.get());
}

void TapeFiles::ReportKeepingStopped(const QString& why) {
  parts_.notice.NotKeeping(NotKept::CannotWrite, why);
}

// A tape file is read in a thread of its own: a file of millions of lines
// takes seconds to parse, and the keys keep reaching the display meanwhile.
// Its progress shows under the notice, with 中止.
void TapeFiles::BuildTapeFileLoading() {
  tapeFileLoader_ = new TapeFileLoader(this);
  connect(&parts_.progress, &TapeFileProgress::CancelClicked, tapeFileLoader_,
          &TapeFileLoader::Cancel);
  connect(tapeFileLoader_, &TapeFileLoader::Progress, &parts_.progress,
          &TapeFileProgress::Advanced);
  connect(tapeFileLoader_, &TapeFileLoader::Cancelled, this, [this] {
    parts_.progress.Ended();
    emit Opened(false);
  });
  connect(tapeFileLoader_, &TapeFileLoader::Loaded, this, [this] {
    parts_.progress.Ended();
    ReportFailures(&parts_.window, [this] {
      emit Opened(
          ShowOpenedTape(openingPath_, tapeFileLoader_->Take(), tapeFileLoader_->TakeRecords()));
    });
  });
}

void TapeFiles::ShowReadRuns() {
  std::vector<KeptRun> runs;
  {
    const std::lock_guard lock(readRunsMutex_);
    runs.swap(readRuns_);
  }
  if (runs.empty()) return;
  std::reverse(runs.begin(), runs.end());
  parts_.history.InsertEarlierRuns(std::move(runs));
  parts_.panel.SetHistoryNotes(parts_.history.HasNotes());
}

void TapeFiles::ShowRestoredTape(RestoredTape restored) {
  restoreTicks_.stop();
  if (restoreProgressShown_) parts_.progress.Ended();
  // The runs read last, when the reading was waited for.
  ShowReadRuns();
  keptTape_->Follow(parts_.calculator.GetTape());
  tapeRestored_ = true;
  emit Restored();
  // Told on the notice, not in a box: the reading ends while the user may
  // be keying, and a box would take the keys.
  if (!restored.damage.empty())
    parts_.notice.Damaged(DamagedText(QString::fromStdString(restored.damage),
                                      QString::fromStdString(restored.asidePath)));
  parts_.notice.NotKeeping(restored.notKept, QString::fromStdString(restored.error));
}

QString TapeFiles::TapeText() const {
  return parts_.history.PlainText() + parts_.live.PlainText();
}

void TapeFiles::CopyClick() {
  QGuiApplication::clipboard()->setText(TapeText());
}

void TapeFiles::SaveClick() {
  const QString path = QFileDialog::getSaveFileName(
      &parts_.window, QStringLiteral("テープを保存"), QStringLiteral("テープ.txt"),
      QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
  GiveKeyboardBack(parts_.display);
  if (!path.isEmpty()) SaveTapeTo(path);
}

QString TapeFiles::TapeFileText() const {
  std::string text;
  const auto& runs = parts_.history.Runs();
  for (std::size_t run = 0; run < runs.size(); ++run) {
    for (std::size_t i = 0; i < runs[run].lines.size(); ++i) {
      const auto extra = runs[run].extras.find(i);
      AppendTapeFileLine(
          text, runs[run].lines[i], extra == runs[run].extras.end() ? nullptr : &extra->second,
          parts_.calculator.NumberSeparators(), parts_.calculator.Options().decimals);
    }
    AppendTapeFileDivider(text, parts_.history.Labels()[run].toStdString());
  }
  const Tape& tape = parts_.calculator.GetTape();
  for (std::size_t i = 0; i < tape.Size(); ++i)
    AppendTapeFileLine(text, tape[i], tape.Extra(i), parts_.calculator.NumberSeparators(),
                       parts_.calculator.Options().decimals);
  return QString::fromStdString(text);
}

TapeRowsToPrint TapeFiles::RowsToPrint() const {
  TapeRowsToPrint rows(parts_.calculator.NumberSeparators(), parts_.calculator.Options().decimals);
  const auto& history = parts_.history.Runs();
  for (std::size_t r = 0; r < history.size(); ++r) {
    const auto& extras = history[r].extras;
    rows.AddRun(
        history[r].lines,
        [&extras](std::size_t i) -> const TapeLineExtra* {
          const auto it = extras.find(i);
          return it == extras.end() ? nullptr : &it->second;
        },
        parts_.history.Labels()[r]);
  }
  const Tape& tape = parts_.calculator.GetTape();
  rows.AddRun(
      tape.Lines(), [&tape](std::size_t i) { return tape.Extra(i); }, QString());
  return rows;
}

void TapeFiles::PrintTapeOn(QPrinter& printer) const {
  PrintTape(printer, RowsToPrint(),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TapeFiles::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  OfferPrintFile(printer, QDate::currentDate());
  QPrintPreviewDialog preview(&printer, &parts_.window);
  preview.setWindowTitle(QStringLiteral("テープを印刷"));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintTapeOn(*p); });
  preview.exec();
  GiveKeyboardBack(parts_.display);
}

void TapeFiles::OpenClick() {
  const QString path = QFileDialog::getOpenFileName(
      &parts_.window, QStringLiteral("テープを開く"), QString(),
      QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
  GiveKeyboardBack(parts_.display);
  if (!path.isEmpty()) OpenTapeFrom(path);
}

bool TapeFiles::IsOpeningTapeFile() const {
  return tapeFileLoader_->IsLoading();
}

// Refused at once, in answer to テープを開く...'s own dialog: a box then
// takes no key meant for the calculator.
bool TapeFiles::RefuseTapeFile(const QString& path, const QString& why) {
  ShowException(&parts_.window, std::runtime_error(RefusalText(path, why).toStdString()));
  return false;
}

bool TapeFiles::OpenTapeFrom(const QString& path) {
  FinishRestoring();
  if (IsOpeningTapeFile())
    return RefuseTapeFile(path, QStringLiteral("ほかのテープ ファイルを開いているところです"));
  std::string why;
  std::uint64_t size = 0;
  UniqueFd file =
      OpenRegularFile(QFile::encodeName(path).toStdString(), kMaxTapeFileBytes, size, why);
  if (!file) return RefuseTapeFile(path, QString::fromStdString(why));
  openingPath_ = path;
  tapeFileLoader_->Start(std::move(file), size, parts_.calculator.NumberSeparators(),
                         QFileInfo(path).fileName().toStdString(),
                         QDateTime::currentSecsSinceEpoch(), keptTape_ != nullptr);
  parts_.progress.Started(QFileInfo(path).fileName());
  return true;
}

// Told on the progress line, not in a box: the reading ends while the
// user may be keying, and a box would take the keys.
bool TapeFiles::ShowOpenedTape(const QString& path, OpenedTape opened, std::string records) {
  if (!opened.refusal.empty()) {
    parts_.progress.Told(RefusalText(path, QString::fromStdString(opened.refusal)));
    return false;
  }
  const QString name = QFileInfo(path).fileName();
  // Kept as the window shows them, between the earlier runs and this
  // run's lines (their records made with them in the background).
  const int firstRow = parts_.history.rowCount();
  if (keptTape_) {
    keptTape_->KeepEarlierRecords(std::move(records));
    keptTape_->KeepSoon();
  }
  for (KeptRun& run : opened.runs) {
    const QString label = QString::fromStdString(run.label);
    parts_.history.AddRun(std::move(run), label);
  }
  parts_.panel.SetHistoryNotes(parts_.history.HasNotes());
  // The divider naming the file is shown at the panel's top, its lines
  // below it: the file may have gone in far above the newest line.
  if (!parts_.showTape.isChecked()) parts_.showTape.trigger();
  parts_.panel.scrollTo(parts_.shown.index(firstRow, 0), QAbstractItemView::PositionAtTop);
  if (!opened.disagreements.empty()) {
    // A sentence, then one for each line (the first ten, and how many more).
    QStringList lines{QStringLiteral("%1 の数字が合いません。").arg(name)};
    for (std::size_t i = 0; i < opened.disagreements.size() && i < 10; ++i)
      lines << QString::fromStdString(opened.disagreements[i]) + QStringLiteral("。");
    if (opened.disagreements.size() > 10)
      lines << QStringLiteral("ほかに %1 行あります。").arg(opened.disagreements.size() - 10);
    parts_.progress.Told(lines.join(u'\n'));
  }
  return true;
}

bool TapeFiles::SaveTapeTo(const QString& path) {
  const QString why = SaveTextFile(path, TapeFileText());
  if (why.isEmpty()) return true;
  ShowException(
      &parts_.window,
      std::runtime_error(
          QStringLiteral("テープを保存できませんでした（%1）: %2。").arg(path, why).toStdString()));
  return false;
}

void TapeFiles::ClearClick() {
  // Earlier runs still being read are part of what is cleared.
  FinishRestoring();
  if (!parts_.history.IsEmpty() &&
      QMessageBox::question(
          &parts_.window, QStringLiteral("テープをクリア"),
          QStringLiteral("前回までのテープも消去されます。テープをクリアしますか?"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // The earlier runs go with the live tape, and come back with it on 元に戻す:
  // on the screen, and on disk in the same write as the live tape's lines.
  auto removed = std::make_shared<TapeHistoryModel::Removed>();
  parts_.editor.ClearTape(
      [this, removed] {
        *removed = parts_.history.TakeAll();
        parts_.panel.SetHistoryNotes(false);
      },
      [this, removed] {
        if (keptTape_) keptTape_->KeepEarlierRuns(removed->runs);
        parts_.history.Restore(std::move(*removed));
        parts_.panel.SetHistoryNotes(parts_.history.HasNotes());
      });
}

}  // namespace zumivo
