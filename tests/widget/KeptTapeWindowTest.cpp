// The kept tape in the window: the earlier runs above a divider each, a
// damaged kept tape reported on the notice with what could be read still shown,
// and テープをクリア asking before it removes the earlier runs.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ActiveForm.h"
#include "KeepingNotice.h"
#include "KeptTapeForms.h"
#include "OpenTapeFile.h"
#include "StoredSettings.h"
#include "TapeFileProgress.h"
#include "Unit1.h"

using zumivo::testing::KeptTapeForms;

class KeptTapeWindowTest : public QObject, private KeptTapeForms {
  Q_OBJECT

 public:
  KeptTapeWindowTest() : KeptTapeForms(RunDividers::AsShown) {}

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init() { Begin(); }
  void cleanup();

  void eachRunComesBackUnderItsDivider();
  void aDamagedKeptTapeIsReportedAndItsSoundPartShown();
  void clearingAsksBeforeItRemovesEarlierRuns();
  void aSavedTapeOpensAsHistoryBelowTheKeptOne();
  void whatIsNoTapeIsRefusedAndChangesNothing();
  void aTapeWrittenWithOtherSeparatorsOpensAsItsNumbers();
  void theEarlierRunsShowTheChosenDecimals();
  void aLargeTapeOpensWhileTheKeysGoOn();
  void cancellingTheOpeningLeavesTheTapeAsItWas();
  void whatTheReadingFoundIsToldWithoutTakingKeys_data();
  void whatTheReadingFoundIsToldWithoutTakingKeys();

 private:
  // A tape file of lines "1 +", large enough to take a while to read,
  // ending with the line last.
  QString LargeTapeFile(int lines, const QByteArray& last = {});
};

void KeptTapeWindowTest::cleanup() {
  // The decimals setting is kept between runs: back to F for the next test.
  zumivo::StoreSettings({});
  End();
}

static QString Minute(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The rows with each run divider that names a minute from `since` to now
// written "──"; any other divider is left as it is, to show in the failure.
// A run starts in the minute it starts, which may be after the test's.
static QStringList DividersSince(const QStringList& rows, const QDateTime& since) {
  const QString first = Minute(since), last = Minute(QDateTime::currentDateTime());
  QStringList checked;
  for (const QString& row : rows) {
    const QString minute = row.mid(3, first.size());
    const bool inTime = row == QStringLiteral("── %1 ──").arg(minute) && first <= minute &&
                        minute <= last;  // the ISO form sorts as the times do
    checked << (inTime ? QStringLiteral("──") : row);
  }
  return checked;
}

void KeptTapeWindowTest::eachRunComesBackUnderItsDivider() {
  const QDateTime since = QDateTime::currentDateTime();
  QVERIFY(KeepRun("1 2 + 3 +"));
  {
    auto form = StartForm();
    QVERIFY(form);
    QCOMPARE(DividersSince(Rows(*form), since), (QStringList{"──", "12  +", "3  +"}));
    Type(*form, "4 +");
    QCOMPARE(DividersSince(Rows(*form), since), (QStringList{"──", "12  +", "3  +", "4  +"}));
    QCOMPARE(form->State().Sum, 4.0);  // the total starts at 0
  }
  QCOMPARE(DividersSince(RowsAtNextStart(), since),
           (QStringList{"──", "12  +", "3  +", "──", "4  +"}));
  QVERIFY(boxes->Seen().empty());
}

void KeptTapeWindowTest::aDamagedKeptTapeIsReportedAndItsSoundPartShown() {
  QVERIFY(KeepRun("5 + 6 +"));
  QFile journal(Folder() + QStringLiteral("/tape.journal"));
  QVERIFY(journal.open(QIODevice::ReadWrite));
  QVERIFY(journal.resize(journal.size() - 3));  // the last line cut short
  journal.close();
  auto form = StartForm();
  QVERIFY(form);
  QVERIFY(form->KeepingNotice1->isVisible());
  QVERIFY2(form->KeepingNotice1->text().contains(QStringLiteral("tape.journal.damaged-")),
           qPrintable(form->KeepingNotice1->text()));
  QCOMPARE(form->KeepingNotice1->accessibleName(), form->KeepingNotice1->text());
  QVERIFY(form->KeepingNotice1->IsKeeping());
  QVERIFY(boxes->Seen().empty());
  QCOMPARE(Rows(*form).size(), 2);
  QCOMPARE(Rows(*form).last(), QStringLiteral("5  +"));
}

void KeptTapeWindowTest::clearingAsksBeforeItRemovesEarlierRuns() {
  QVERIFY(KeepRun("7 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "8 +");
  boxes->CloseWith(ModalBoxCatcher::Close::PressEscape);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{1});
  QCOMPARE(boxes->Seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(Rows(*form).size(), 3);  // nothing removed
  // The user moves to はい and presses Enter.
  boxes->whileOpen = [](QMessageBox* box) { box->setDefaultButton(QMessageBox::Yes); };
  boxes->CloseWith(ModalBoxCatcher::Close::PressEnter);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{2});
  QCOMPARE(Rows(*form), QStringList{});
  form.reset();
  QCOMPARE(RowsAtNextStart(), QStringList{});
}

// Saved with an earlier run above this one, then opened: the same lines,
// each run under its divider, and the run that was live when it was saved
// under one naming the file.
void KeptTapeWindowTest::aSavedTapeOpensAsHistoryBelowTheKeptOne() {
  QVERIFY(KeepRun("1 + 2 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "3 +");
  const QStringList before = Rows(*form);
  QCOMPARE(before.size(), 4);
  const QString path = FilePath(QStringLiteral("テープ.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  // The file's first divider names it, beside the run's own start.
  const QString start = before[0].mid(3, before[0].size() - 6);
  const QStringList opened = before.mid(0, 3) +
                             QStringList{QStringLiteral("── テープ.txt（%1） ──").arg(start)} +
                             before.mid(1, 2) +
                             QStringList{QStringLiteral("── テープ.txt ──"), QStringLiteral("3  +"),
                                         QStringLiteral("3  +")};
  QCOMPARE(Rows(*form), opened);
  QVERIFY(boxes->Seen().empty());
  // Saved again and opened again: the same text, so every bit came back.
  const QString again = FilePath(QStringLiteral("again.txt"));
  QVERIFY(form->SaveTapeTo(again));
  QFile a(again);
  QVERIFY(a.open(QIODevice::ReadOnly));
  QVERIFY(a.readAll().contains("3\t+\t\t4008000000000000\n── テープ.txt ──\n"));
}

// Saved where the conventions write 1.234,5 and opened here: the same
// numbers, nothing to tell; a figure that is not its bits is told.
void KeptTapeWindowTest::aTapeWrittenWithOtherSeparatorsOpensAsItsNumbers() {
  auto form = StartForm();
  QVERIFY(form);
  const QString path = FilePath(QStringLiteral("de.txt"));
  const struct {
    QByteArray text;
    bool told;
  } files[] = {
      {"1.234,5\t+\t\t40934a0000000000\n10\t+\t\t4024000000000000\n"
       "1.244,5\t\u25c7\t\t4093720000000000\n",
       false},
      {"1.234,6\t+\t\t40934a0000000000\n", true},
  };
  for (const auto& file : files) {
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.text);
    out.close();
    QVERIFY(zumivo::testing::OpenTape(*form, path));
    QCOMPARE(form->TapeFileProgress1->isVisible(), file.told);
  }
  QVERIFY(boxes->Seen().empty());
  QCOMPARE(Rows(*form)[1], QStringLiteral("1,234.5  +"));  // under the file's divider
}

void KeptTapeWindowTest::whatIsNoTapeIsRefusedAndChangesNothing() {
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "9 +");
  const QString path = FilePath(QStringLiteral("letter.txt"));
  for (const QByteArray& bytes : {QByteArray("Dear diary,\n"), QByteArray("9\t+\t\t40220000")}) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QVERIFY(!zumivo::testing::OpenTape(*form, path));
    QVERIFY(boxes->Seen().empty());  // found while reading: told on the line
    QVERIFY(form->TapeFileProgress1->isVisible());
    QVERIFY2(form->TapeFileProgress1->Text().startsWith(QStringLiteral("テープを開けませんでした")),
             qPrintable(form->TapeFileProgress1->Text()));
    QCOMPARE(Rows(*form), QStringList{QStringLiteral("9  +")});
  }
  // What is no regular file is refused at once: a FIFO with no writer would
  // block the window for good, /dev/zero never ends.
  const QString fifo = FilePath(QStringLiteral("fifo.txt"));
  QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = FilePath(QStringLiteral("folder.txt"));
  QVERIFY(QDir().mkpath(folder));
  QStringList rows{QStringLiteral("9  +")};
  for (const QString& special : {fifo, QStringLiteral("/dev/zero"), folder}) {
    boxes->Forget();
    QVERIFY(!form->OpenTapeFrom(special));
    QCOMPARE(boxes->Seen().size(), std::size_t{1});
    QVERIFY2(boxes->Seen()[0].text.contains(special), qPrintable(boxes->Seen()[0].text));
    QCOMPARE(Rows(*form), rows);
    Type(*form, "1 +");  // the window answers after it
    rows << QStringLiteral("1  +");
  }
  QCOMPARE(form->State().Sum, 12.0);
}

// The earlier runs are written as the live tape is: with the decimals the
// menu chose, on the panel, in テープをコピー and in the saved file alike;
// the file still carries the exact bits and opens without complaint.
void KeptTapeWindowTest::theEarlierRunsShowTheChosenDecimals() {
  QVERIFY(KeepRun("1 2 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "3 +");
  auto* two = form->findChild<QAction*>(QStringLiteral("Decimals2"));
  QVERIFY(two);
  two->trigger();
  QCOMPARE(form->Options().decimals, zumivo::Decimals::Two);
  const QStringList rows = Rows(*form);
  QCOMPARE(rows.size(), 3);  // the divider, the earlier line, this run's
  QCOMPARE(rows[1], QStringLiteral("12.00  +"));
  QCOMPARE(rows[2], QStringLiteral("3.00  +"));
  form->TapeCopy1->trigger();
  QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral(" ──\n12.00\t+\n")));
  const QString path = FilePath(QStringLiteral("two.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  QVERIFY2(text.startsWith("12.00\t+\t\t4028000000000000\n"), text.constData());
  QVERIFY2(text.contains("\n3.00\t+\t\t4008000000000000\n"), text.constData());
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  QVERIFY(boxes->Seen().empty());
}

QString KeptTapeWindowTest::LargeTapeFile(int lines, const QByteArray& last) {
  const QString path = FilePath(QStringLiteral("large.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const QByteArray line("1\t+\t\t3ff0000000000000\n");
  for (int i = 0; i < lines; ++i) file.write(line);
  file.write(last);
  return path;
}

// The file is read in the background: the window is still opening it when
// the keys come, they reach the total (Escape too stays the calculator's:
// it clears, and the opening goes on), and the file's lines then go above
// this run's.
void KeptTapeWindowTest::aLargeTapeOpensWhileTheKeysGoOn() {
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "9 +");
  const int lines = 200000;
  const QString path = LargeTapeFile(lines);
  QSignalSpy done(form.get(), &TForm1::TapeFileOpened);
  QVERIFY(form->OpenTapeFrom(path));
  QVERIFY(form->IsOpeningTapeFile());
  QVERIFY(form->TapeFileProgress1->isVisible());
  QVERIFY2(form->TapeFileProgress1->accessibleName().contains(QStringLiteral("large.txt")),
           qPrintable(form->TapeFileProgress1->accessibleName()));
  Type(*form, "2 + Esc 3 +");
  QVERIFY(form->IsOpeningTapeFile());
  QVERIFY(zumivo::testing::OpenedWhenDone(done));
  QVERIFY(!form->TapeFileProgress1->isVisible());
  QCOMPARE(form->State().Sum, 3.0);                     // Escape cleared 9 + 2 +, as it does
  QCOMPARE(form->TapeHistory().rowCount(), lines + 1);  // and the divider naming the file
  QCOMPARE(form->TapeLines().rowCount(), 4);            // Escape's C line as well
  const QStringList rows = Rows(*form);
  QCOMPARE(rows.first(), QStringLiteral("── large.txt ──"));
  QCOMPARE(rows.mid(lines), (QStringList{"1  +", "9  +", "2  +", "11  C", "3  +"}));
  QVERIFY(boxes->Seen().empty());
}

// 中止 gives the file up: the tape, on the panel and kept for the next
// start, is what it was, and the keys go on to the display.
void KeptTapeWindowTest::cancellingTheOpeningLeavesTheTapeAsItWas() {
  QVERIFY(KeepRun("7 +"));
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "4 +");
  const QStringList before = Rows(*form);
  const QString path = LargeTapeFile(200000);
  QSignalSpy done(form.get(), &TForm1::TapeFileOpened);
  QVERIFY(form->OpenTapeFrom(path));
  QTest::mouseClick(form->TapeFileProgress1->CancelButton(), Qt::LeftButton);
  QVERIFY(!zumivo::testing::OpenedWhenDone(done));
  QVERIFY(!form->IsOpeningTapeFile());
  QVERIFY(!form->TapeFileProgress1->isVisible());
  QCOMPARE(Rows(*form), before);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  Type(*form, "5 +");
  QCOMPARE(form->State().Sum, 9.0);
  form.reset();
  // 7 + under its divider, then 4 + and 5 + under theirs.
  const QStringList next = RowsAtNextStart();
  QCOMPARE(next.size(), 5);
  QCOMPARE(next[1], QStringLiteral("7  +"));
  QCOMPARE(next.mid(3), (QStringList{"4  +", "5  +"}));
  QVERIFY(boxes->Seen().empty());
}

void KeptTapeWindowTest::whatTheReadingFoundIsToldWithoutTakingKeys_data() {
  QTest::addColumn<QByteArray>("last");
  QTest::addColumn<bool>("opened");
  QTest::addColumn<QString>("told");
  // Cut off in its bits: the file is no tape, and nothing of it is shown.
  QTest::newRow("a line that is no tape")
      << QByteArray("9\t+\t\t40220000\n") << false << QStringLiteral("テープを開けませんでした");
  // Written 1, its bits say 2: opened, and the figure told.
  QTest::newRow("a figure that is not its bits")
      << QByteArray("1\t+\t\t4000000000000000\n") << true
      << QStringLiteral("large.txt の数字が合いません。\n200001 行目");
}

// The reading ends, with something to tell, while the user is keying: it is
// told on the line at the window's foot, and no box comes to take the keys;
// every key reaches the total, before the end and after it.  閉じる puts the
// line away, and the keys still go to the display.
void KeptTapeWindowTest::whatTheReadingFoundIsToldWithoutTakingKeys() {
  QFETCH(QByteArray, last);
  QFETCH(bool, opened);
  QFETCH(QString, told);
  auto form = StartForm();
  QVERIFY(form);
  const QString path = LargeTapeFile(200000, last);
  QSignalSpy done(form.get(), &TForm1::TapeFileOpened);
  QVERIFY(form->OpenTapeFrom(path));
  Type(*form, "2 +");
  QVERIFY(form->IsOpeningTapeFile());
  // Keys keep coming until the reading has ended, and after it.
  int keyed = 1;
  while (done.isEmpty()) {
    Type(*form, "2 +");
    ++keyed;
    QCoreApplication::processEvents();
  }
  QCOMPARE(done.takeFirst().at(0).toBool(), opened);
  Type(*form, "2 + 2 +");
  keyed += 2;
  QVERIFY(boxes->Seen().empty());
  QCOMPARE(form->State().Sum, 2.0 * keyed);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QVERIFY(form->TapeFileProgress1->isVisible());
  QVERIFY2(form->TapeFileProgress1->Text().startsWith(told),
           qPrintable(form->TapeFileProgress1->Text()));
  QCOMPARE(form->TapeFileProgress1->accessibleName(), form->TapeFileProgress1->Text());
  QVERIFY(!form->TapeFileProgress1->CancelButton()->isVisible());
  QTest::mouseClick(form->TapeFileProgress1->CloseButton(), Qt::LeftButton);
  QVERIFY(!form->TapeFileProgress1->isVisible());
  Type(*form, "2 +");
  QCOMPARE(form->State().Sum, 2.0 * (keyed + 1));
  QCOMPARE(form->TapeHistory().rowCount(), opened ? 200001 + 1 : 0);
}

QTEST_MAIN(KeptTapeWindowTest)
#include "KeptTapeWindowTest.moc"
