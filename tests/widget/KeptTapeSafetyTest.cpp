// Nothing of the kept tape is lost by the window's own commands or by a
// failing disk: an undone テープをクリア, an opened tape, a clear made while
// the kept tape is still being read all reach the next start; a write that
// fails is told once and keying goes on; lines of earlier runs take no edit;
// a kept tape that takes long to read says so meanwhile.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>

#include "ActiveForm.h"
#include "FileSizeLimit.h"
#include "KeepingNotice.h"
#include "KeptTapeForms.h"
#include "OpenTapeFile.h"
#include "TapeFileProgress.h"
#include "TapeJournal.h"
#include "Unit1.h"
#include "WindowScript.h"

using zumivo::testing::FileSizeLimit;
using zumivo::testing::KeptTapeForms;

// What a case puts at the journal's name before the start.
using Plant = std::function<void(const QString& journal)>;
Q_DECLARE_METATYPE(Plant)
// What a case has happen while the journal is read (KeptTapeOptions::reading).
using Reading = std::function<void(std::uint64_t read, std::uint64_t size)>;
Q_DECLARE_METATYPE(Reading)

// Holds the kept tape's reading thread where it waits, until the test lets
// it go.
class ReadingHeld {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return go_; });
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      go_ = true;
    }
    released_.notify_all();
  }
  // Lets go when it ends, whatever fails meanwhile: declared after the
  // form, it ends before the form, which waits for the reading.
  std::shared_ptr<void> ReleasedAtEnd() {
    return {nullptr, [this](void*) { Release(); }};
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool go_ = false;
};

// Dividers name the minute a run started; the tests compare where they are.
class KeptTapeSafetyTest : public QObject, private KeptTapeForms {
  Q_OBJECT

 public:
  KeptTapeSafetyTest() : KeptTapeForms(RunDividers::Alike) {}

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init() { Begin(); }
  void cleanup() { End(); }

  void anUndoneClearIsKeptAtOnce();
  void anOpenedTapeIsKeptAcrossARestart();
  void aClearWhileTheKeptTapeIsReadClearsItToo();
  void linesOfEarlierRunsTakeNoEdit();
  void aFailedWriteIsToldOnceAndKeyingGoesOn();
  void whatStopsTheKeepingIsToldOnTheNotice_data();
  void whatStopsTheKeepingIsToldOnTheNotice();
  void aSecondCopySaysItKeepsNothing();
  void aLongReadingIsShownWhileTheKeysGoOn();
  void theNewestRunIsShownWhileTheOlderAreRead();
};

// Cleared, keyed on, undone: the earlier run is back on the screen and on
// disk before anything else happens, so a start that reads the tape now (as
// after a crash right after the undo) shows it, and so does a later one.
void KeptTapeSafetyTest::anUndoneClearIsKeptAtOnce() {
  QVERIFY(KeepRun("7 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "8 +");
  boxes->whileOpen = [](QMessageBox* box) { box->setDefaultButton(QMessageBox::Yes); };
  boxes->CloseWith(ModalBoxCatcher::Close::PressEnter);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{1});
  Type(*form, "9 +");
  QCOMPARE(Rows(*form), QStringList{QStringLiteral("9  +")});
  form->TapeEditor1->Undo1->trigger();
  const QStringList shown{"──", "7  +", "8  +", "9  +"};
  QCOMPARE(Rows(*form), shown);
  // The running copy still holds the journal: this start only reads it.
  const QStringList next{"──", "7  +", "──", "8  +", "9  +"};
  QCOMPARE(RowsAtNextStart(), next);
  form.reset();
  QCOMPARE(RowsAtNextStart(), next);
  QCOMPARE(boxes->Seen().size(), std::size_t{1});
}

// Opened, the file's runs are kept where the window shows them: after the
// earlier runs, before this run's lines.
void KeptTapeSafetyTest::anOpenedTapeIsKeptAcrossARestart() {
  const QString path = FilePath(QStringLiteral("月末.txt"));
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "1 + 2 +");
    QVERIFY(form->SaveTapeTo(path));
  }
  QStringList shown;
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "3 +");
    QVERIFY(zumivo::testing::OpenTape(*form, path));
    shown = Rows(*form);
    QCOMPARE(shown, (QStringList{"──", "1  +", "2  +", "── 月末.txt ──", "1  +", "2  +", "3  +"}));
  }
  QCOMPARE(RowsAtNextStart(), shown.mid(0, 6) + QStringList({"──", "3  +"}));
  QVERIFY(boxes->Seen().empty());
}

// The clear comes before the kept tape is shown: it waits for it, asks, and
// clears it too, on the screen and on disk.
void KeptTapeSafetyTest::aClearWhileTheKeptTapeIsReadClearsItToo() {
  QVERIFY(KeepRun("5 +"));
  auto form = StartForm(false);
  QVERIFY(form);
  // No event has been handled since the reading began: it is not shown yet.
  QVERIFY(!form->IsTapeRestored());
  boxes->whileOpen = [](QMessageBox* box) { box->setDefaultButton(QMessageBox::Yes); };
  boxes->CloseWith(ModalBoxCatcher::Close::PressEnter);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{1});  // asked: there were earlier runs
  QVERIFY(form->IsTapeRestored());
  QTest::qWait(50);  // the reading's own notice arrives and changes nothing
  QCOMPARE(Rows(*form), QStringList{});
  Type(*form, "6 +");
  form.reset();
  QCOMPARE(RowsAtNextStart(), (QStringList{"──", "6  +"}));
}

// Lines of earlier runs (and their dividers) are the record: no correction,
// deletion or note, by menu, key or double click; the live line below them
// takes each.
void KeptTapeSafetyTest::linesOfEarlierRunsTakeNoEdit() {
  QVERIFY(KeepRun("4 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "5 +");
  form->Tape1->trigger();
  QAbstractItemView* panel = form->TapeList1;
  // Any other box (the correction box, the note box) is closed and counted.
  QStringList dialogs;
  QTimer closer;
  connect(&closer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || qobject_cast<QMessageBox*>(dialog)) return;
    dialogs << dialog->metaObject()->className();
    dialog->reject();
  });
  closer.start(10);
  const QString before = QStringList(Rows(*form)).join(u'|');
  for (const int row : {0, 1}) {  // the earlier run's divider, its line
    panel->setFocus();
    panel->selectionModel()->setCurrentIndex(panel->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect);
    QVERIFY(!form->TapeEditor1->Correct1->isEnabled());
    QVERIFY(!form->TapeEditor1->Delete1->isEnabled());
    QVERIFY(!form->TapeEditor1->Note1->isEnabled());
    zumivo::testing::TypeInto(*form, "Ret Del");
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {},
                       panel->visualRect(panel->model()->index(row, 0)).center());
    QTest::qWait(30);
    QCOMPARE(dialogs, QStringList{});
    QVERIFY(boxes->Seen().empty());
    QCOMPARE(Rows(*form).join(u'|'), before);
  }
  panel->selectionModel()->setCurrentIndex(panel->model()->index(2, 0),
                                           QItemSelectionModel::ClearAndSelect);
  QVERIFY(form->TapeEditor1->Correct1->isEnabled());
  QVERIFY(form->TapeEditor1->Delete1->isEnabled());
  QVERIFY(form->TapeEditor1->Note1->isEnabled());
  QCOMPARE(form->State().Sum, 5.0);
}

// The disk refuses the journal's writes from the fourth line on: the
// notice says so, no box opens, the keys go on, the screen keeps every line,
// and the next start shows the lines that were kept, with no damage to
// report.
void KeptTapeSafetyTest::aFailedWriteIsToldOnceAndKeyingGoesOn() {
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "1 + 2 +");
  QVERIFY(!form->KeepingNotice1->isVisible());
  const int height = form->height();
  const QRect display = form->Memo1->geometry();
  QFile journal(Folder() + QStringLiteral("/tape.journal"));
  // The journal's writer has both lines on disk before the limit is set
  // just past them.
  const auto keptLines = [&] {
    if (!journal.open(QIODevice::ReadOnly)) return std::size_t{0};
    const zumivo::KeptJournal kept = zumivo::ReadJournal(journal.readAll().toStdString());
    journal.close();
    return kept.runs.empty() ? std::size_t{0} : kept.runs.back().lines.size();
  };
  QTRY_COMPARE(keptLines(), std::size_t{2});
  {
    FileSizeLimit limit(static_cast<rlim_t>(journal.size()) + 20);
    Type(*form, "3 + 4 + 5 +");
    QTRY_VERIFY(form->KeepingNotice1->isVisible());
    Type(*form, "6 + 7 +");
  }
  const QString notice = form->KeepingNotice1->text();
  QVERIFY2(notice.startsWith(QStringLiteral("テープの記録に書けなくなりました")),
           qPrintable(notice));
  QVERIFY2(notice.contains(QStringLiteral("テープを保存...")), qPrintable(notice));
  QVERIFY2(notice.contains(QStringLiteral("tape.journal")), qPrintable(notice));
  QCOMPARE(form->KeepingNotice1->accessibleName(), notice);
  // The window grew by the notice: the display and the button keep theirs.
  QVERIFY(form->height() > height);
  QCOMPARE(form->Memo1->geometry(), display);
  QVERIFY(boxes->Seen().empty());
  QCOMPARE(form->State().Sum, 28.0);
  QCOMPARE(form->TapeLines().rowCount(), 7);
  form.reset();
  QCOMPARE(RowsAtNextStart(), (QStringList{"──", "1  +", "2  +", "3  +"}));
  QVERIFY(boxes->Seen().empty());  // no damage found
}

// Each cause that keeps this run's tape from the next start is told on the
// notice, in its own words, with what saves the tape all the same; no box
// opens, the keys reach the total, and the earlier runs are shown when they
// can be read.
void KeptTapeSafetyTest::whatStopsTheKeepingIsToldOnTheNotice_data() {
  QTest::addColumn<Plant>("plant");
  QTest::addColumn<Reading>("reading");
  QTest::addColumn<QString>("told");
  QTest::addColumn<QStringList>("shown");
  const QStringList none;
  const QStringList earlier{"──", "1  +"};
  QTest::newRow("a link at the journal's name") << Plant([](const QString& journal) {
    QFile::remove(journal);
    QFile::link(journal + QStringLiteral(".target"), journal);
  }) << Reading() << QStringLiteral("安全でない")
                                                << none;
  QTest::newRow("a FIFO at the journal's name") << Plant([](const QString& journal) {
    QFile::remove(journal);
    mkfifo(QFile::encodeName(journal).constData(), 0600);
  }) << Reading() << QStringLiteral("安全でない")
                                                << none;
  QTest::newRow("a folder at the journal's name") << Plant([](const QString& journal) {
    QFile::remove(journal);
    QDir().mkpath(journal);
  }) << Reading() << QStringLiteral("開けません") << none;
  QTest::newRow("a newer version's journal") << Plant([](const QString& journal) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(7)) return;
    file.write("\x03", 1);
  }) << Reading() << QStringLiteral("新しい版の Zumivo")
                                             << earlier;
  // The earlier run stays on disk for a start with more memory; this one
  // shows none of it.
  QTest::newRow("memory running out while the journal is read")
      << Plant([](const QString&) {})
      << Reading([](std::uint64_t, std::uint64_t) { throw std::bad_alloc(); })
      << QStringLiteral("テープの記録を読むメモリが足りません") << none;
}

void KeptTapeSafetyTest::whatStopsTheKeepingIsToldOnTheNotice() {
  QFETCH(Plant, plant);
  QFETCH(Reading, reading);
  QFETCH(QString, told);
  QFETCH(QStringList, shown);
  QVERIFY(KeepRun("1 +"));
  const QString journal = Folder() + QStringLiteral("/tape.journal");
  plant(journal);
  zumivo::KeptTapeOptions options;
  if (reading) options.reading = reading;
  auto form = StartForm(true, options);
  QVERIFY(form);
  QVERIFY(form->KeepingNotice1->isVisible());
  const QString notice = form->KeepingNotice1->text();
  QVERIFY2(notice.contains(told), qPrintable(notice));
  QVERIFY2(notice.contains(QStringLiteral("次の起動に残りません")), qPrintable(notice));
  QVERIFY2(notice.contains(QStringLiteral("テープを保存...")), qPrintable(notice));
  QCOMPARE(form->KeepingNotice1->accessibleName(), notice);
  QCOMPARE(Rows(*form), shown);
  Type(*form, "2 + 3 +");
  QCOMPARE(form->State().Sum, 5.0);
  QVERIFY(boxes->Seen().empty());
}

// A second copy of the program started while the first keeps the tape.
void KeptTapeSafetyTest::aSecondCopySaysItKeepsNothing() {
  QVERIFY(KeepRun("1 +"));
  auto first = StartForm();
  QVERIFY(first);
  auto second = StartForm();
  QVERIFY(second);
  QVERIFY(!first->KeepingNotice1->isVisible());
  QVERIFY(second->KeepingNotice1->isVisible());
  QVERIFY2(second->KeepingNotice1->text().contains(QStringLiteral("ほかに起動している Zumivo")),
           qPrintable(second->KeepingNotice1->text()));
  QCOMPARE(Rows(*second), (QStringList{"──", "1  +"}));
}

// The reading is held until the test lets it go, as a journal of twenty
// million lines holds it for seconds: the progress line says the tape is
// being read (not lost), takes no key, and goes once the tape is shown.
void KeptTapeSafetyTest::aLongReadingIsShownWhileTheKeysGoOn() {
  QVERIFY(KeepRun("1 +"));
  ReadingHeld held;
  zumivo::KeptTapeOptions options;
  options.reading = [&](std::uint64_t, std::uint64_t) { held.Wait(); };
  auto form = StartForm(false, options);
  QVERIFY(form);
  const auto releasedAtEnd = held.ReleasedAtEnd();
  zumivo::TapeFileProgress& progress = *form->TapeFileProgress1;
  QTRY_VERIFY_WITH_TIMEOUT(progress.isVisible(), 30'000);
  QVERIFY2(progress.Text().startsWith(QStringLiteral("保存されたテープを読んでいます（")),
           qPrintable(progress.Text()));
  QCOMPARE(progress.accessibleName(), progress.Text());
  QVERIFY(!progress.CancelButton()->isVisible());
  Type(*form, "2 +");
  QCOMPARE(form->State().Sum, 2.0);
  QVERIFY(!form->IsTapeRestored());
  held.Release();
  QTRY_VERIFY_WITH_TIMEOUT(form->IsTapeRestored(), 30'000);
  QVERIFY(!progress.isVisible());
  QCOMPARE(Rows(*form), (QStringList{"──", "1  +", "2  +"}));
  QVERIFY(boxes->Seen().empty());
}

// The kept tape's newest run is shown as soon as it is read, its newest
// line in view, while the older runs are still being read (held here until
// the test lets go); they then come in above it, and the rows the user
// scrolled to stay in view.
void KeptTapeSafetyTest::theNewestRunIsShownWhileTheOlderAreRead() {
  const auto repeated = [](const char* keys, int times) {
    QByteArray script;
    for (int i = 0; i < times; ++i) script += keys;
    return script;
  };
  QVERIFY(KeepRun(repeated("1 + ", 20).constData()));
  QVERIFY(KeepRun(repeated("2 + ", 30).constData()));
  ReadingHeld held;
  // Told once as each run is read after the first pass (which checks the
  // records and ends halfway): the second time, the newest run is read.
  int runsRead = 0;
  zumivo::KeptTapeOptions options;
  options.reading = [&](std::uint64_t read, std::uint64_t size) {
    if (read > size / 2 && ++runsRead >= 2) held.Wait();
  };
  auto form = StartForm(false, options);
  QVERIFY(form);
  const auto releasedAtEnd = held.ReleasedAtEnd();
  form->Tape1->trigger();
  QStringList newest{"──"};
  for (int i = 0; i < 30; ++i) newest << QStringLiteral("2  +");
  QTRY_COMPARE_WITH_TIMEOUT(Rows(*form), newest, 30'000);
  QVERIFY(!form->IsTapeRestored());
  QScrollBar* bar = form->TapeList1->verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  QCOMPARE(bar->value(), bar->maximum());
  // Scrolled to the newest run's divider, as someone looking for its start.
  bar->setValue(0);
  held.Release();
  QTRY_VERIFY_WITH_TIMEOUT(form->IsTapeRestored(), 30'000);
  QStringList all{"──"};
  for (int i = 0; i < 20; ++i) all << QStringLiteral("1  +");
  QCOMPARE(Rows(*form), all + newest);
  QCOMPARE(form->TapeList1->indexAt(QPoint(1, 1)).row(), all.size());
  QVERIFY(boxes->Seen().empty());
}

QTEST_MAIN(KeptTapeSafetyTest)
#include "KeptTapeSafetyTest.moc"
