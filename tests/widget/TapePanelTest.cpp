// The tape panel: hidden, the window is the plain adding machine; shown, it
// lists what the keys did without ever taking the focus; its copy, clear and
// save commands; what it shows is the copied tape after every kind of change,
// with nothing stale left on the screen.
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "ActiveForm.h"
#include "FormLayout.h"
#include "ModalBoxCatcher.h"
#include "OpenTapeFile.h"
#include "SystemErrorText.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

class TapePanelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void hiddenAtStartTheWindowIsThePlainMachine();
  void ctrlTShowsThePanelBelowAndKeysStayInTheDisplay();
  void panelListsTheKeysAndCopiesAndClears();
  void panelFollowsTheNewestLineUnlessScrolledUp();
  void saveWritesTheTape();
  void failedSaveShowsTheBoxAndWritesNothing();
  void panelIsTheCopiedTapeAfterEveryKindOfChange();
  void correctionTellsTheViewsWhichRowsChanged();
  void eachEarlierRunsDividerHeadsItsLines();
  void anOpenedTapeIsShownUnderADividerNamingIt();
  void correctedLinesStayMarkedInTheFileAndOnReopening();
  void screenReadersHearJapanese();

 private:
  // What the screen shows of the panel: its part of the window's backing
  // store, as the last paints left it.
  QImage PanelOnScreen() const;
  // The panel shows the tape: the pixels the paints left equal a paint of
  // every row anew (no row left stale), and its rows are the lines
  // テープをコピー gives, in order.
  void CheckPanelIsTheTape(const char* after);
  void Type(std::string_view script) { testing::TypeInto(*form, script); }
  // The widgets Tab visits, starting at the display, until it comes back.
  QList<QWidget*> TabCycle();

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void TapePanelTest::initTestCase() {
  StartUpAsTheProgramDoes();
}

void TapePanelTest::init() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm();
  QVERIFY(form);
}

void TapePanelTest::cleanup() {
  form.reset();
  boxes.reset();
}

QList<QWidget*> TapePanelTest::TabCycle() {
  QList<QWidget*> seen;
  form->Memo1->setFocus();
  for (int i = 0; i < 5; ++i) {
    seen.append(QApplication::focusWidget());
    Type("Tab");
    if (QApplication::focusWidget() == form->Memo1) break;
  }
  return seen;
}

void TapePanelTest::hiddenAtStartTheWindowIsThePlainMachine() {
  QVERIFY(!form->TapeList1->isVisible());
  QVERIFY(!form->Tape1->isChecked());
  // The plain machine: the layout's size, wider only by what the display
  // needs to show the longest number.
  const int height = layout::kClientSize.height();
  QCOMPARE(form->centralWidget()->height(), height);
  QCOMPARE(form->height(), form->MainMenu1->sizeHint().height() + height);
  QCOMPARE(TabCycle(), (QList<QWidget*>{form->Memo1, form->Button1}));
  // The panel's lines are written all the same, ready to be shown.
  Type("5 +");
  QCOMPARE(form->TapeLines().rowCount(), 1);
}

void TapePanelTest::ctrlTShowsThePanelBelowAndKeysStayInTheDisplay() {
  const QSize before = form->size();
  const QRect memo = form->Memo1->geometry(), button = form->Button1->geometry();
  Type("1 2");
  QTest::keyClick(form->Memo1, Qt::Key_T, Qt::ControlModifier);  // a chord: no script word
  QVERIFY(form->Tape1->isChecked());
  QVERIFY(form->TapeList1->isVisible());
  QCOMPARE(form->size(), before + QSize(0, layout::kTapeGrowth));
  QCOMPARE(form->Memo1->geometry(), memo);
  QCOMPARE(form->Button1->geometry(), button);
  QVERIFY(form->TapeList1->geometry().top() >= memo.bottom());
  QVERIFY(form->centralWidget()->rect().contains(form->TapeList1->geometry()));
  // Ctrl+T typed nothing; the focus and the keys stay with the display.
  QCOMPARE(QString::fromStdString(form->Text()), QStringLiteral("12"));
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  // A click selects a line and leaves the keyboard with the display.
  QTest::mouseClick(form->TapeList1->viewport(), Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  Type("+");
  QCOMPARE(QString::fromStdString(form->Text()), QStringLiteral("12"));
  QCOMPARE(form->State().Sum, 12.0);
  QCOMPARE(TabCycle(), (QList<QWidget*>{form->Memo1, form->Button1, form->TapeList1}));
  // And hidden again: the window as it was, the Tab cycle the plain one.
  form->Tape1->trigger();
  QVERIFY(!form->TapeList1->isVisible());
  QCOMPARE(form->size(), before);
  QCOMPARE(TabCycle(), (QList<QWidget*>{form->Memo1, form->Button1}));
}

void TapePanelTest::panelListsTheKeysAndCopiesAndClears() {
  form->Tape1->trigger();
  Type("1 2 3 4 + 3 * 4 + Right 6 / 0 +");
  const TapeModel& tape = form->TapeLines();
  const QStringList want = {"1,234\t+",
                            "3\t×",
                            "4\t=",
                            "12\t+",
                            "1,246\t◇",
                            "6\t÷",
                            QStringLiteral("0 による浮動小数点数除算.\t!")};
  QStringList shown;
  for (int row = 0; row < tape.rowCount(); ++row)
    shown << tape.AmountText(row) + u'\t' + tape.MarkText(row);
  QCOMPARE(shown, want);
  QCOMPARE(form->TapeList1->model()->rowCount(), want.size());

  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  form->TapeCopy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), want.join(u'\n') + u'\n');
  QCOMPARE(boxes->Seen().size(), std::size_t(1));  // the division by zero's

  form->TapeClear1->trigger();
  QCOMPARE(tape.rowCount(), 0);
  QCOMPARE(form->TapeList1->model()->rowCount(), 0);
  form->TapeCopy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QString());
  Type("Right");
  QCOMPARE(tape.rowCount(), 1);
  QCOMPARE(tape.AmountText(0) + tape.MarkText(0), QStringLiteral("1,246◇"));
  // The context menu offers the five tape commands first, then the line's.
  QCOMPARE(form->TapePopup1->actions().mid(0, 5),
           (QList<QAction*>{form->TapeCopy1, form->TapeSave1, form->TapeOpen1, form->TapePrint1,
                            form->TapeClear1}));
}

void TapePanelTest::panelFollowsTheNewestLineUnlessScrolledUp() {
  form->Tape1->trigger();
  QScrollBar* bar = form->TapeList1->verticalScrollBar();
  for (int i = 0; i < 40; ++i) Type("1 +");
  QCoreApplication::processEvents();
  QVERIFY(bar->maximum() > 0);
  QTRY_COMPARE(bar->value(), bar->maximum());
  bar->setValue(bar->maximum() / 2);
  const int readingAt = bar->value();
  Type("1 +");
  QCoreApplication::processEvents();
  QCOMPARE(bar->value(), readingAt);
  bar->setValue(bar->maximum());
  Type("1 +");
  QTRY_COMPARE(bar->value(), bar->maximum());
}

void TapePanelTest::saveWritesTheTape() {
  Type("5 + 2 - Right");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("テープ.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The display's amount, the mark, the note, the amount's 64 bits.
  QCOMPARE(QString::fromUtf8(file.readAll()),
           QStringLiteral("5\t+\t\t4014000000000000\n2\t-\t\t4000000000000000\n"
                          "3\t◇\t\t4008000000000000\n"));
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("5\t+\n2\t-\n3\t◇\n"));
  QVERIFY(boxes->Seen().empty());
}

void TapePanelTest::failedSaveShowsTheBoxAndWritesNothing() {
  Type("5 +");
  QTemporaryDir dir;
  QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  // The super-user writes into any folder whatever its mode; /sys refuses
  // new files to everyone.
  const bool modeHolds = access(QFile::encodeName(dir.path()).constData(), W_OK) != 0;
  const QString folder = modeHolds ? dir.path() : QStringLiteral("/sys");
  const QString path = folder + QStringLiteral("/テープ.txt");
  const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);

  QVERIFY(!form->SaveTapeTo(path));
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  const SeenBox& box = boxes->Seen()[0];
  QCOMPARE(box.caption, QStringLiteral("Zumivo"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QVERIFY2(box.text.startsWith(QStringLiteral("テープを保存できませんでした")),
           qPrintable(box.text));
  // Why, in Japanese: the system's words are English.
  QVERIFY2(box.text.contains(QString::fromStdString(SystemErrorText(EACCES))),
           qPrintable(box.text));
  QVERIFY(!QFile::exists(path));
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), before);
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QImage TapePanelTest::PanelOnScreen() const {
  QWidget* viewport = form->TapeList1->viewport();
  const qreal ratio = form->devicePixelRatioF();
  const QRect part(viewport->mapTo(form.get(), QPoint(0, 0)) * ratio, viewport->size() * ratio);
  return form->screen()->grabWindow(form->winId()).toImage().copy(part);
}

void TapePanelTest::CheckPanelIsTheTape(const char* after) {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const QImage left = PanelOnScreen();
  QVERIFY2(!left.isNull(), after);
  form->TapeList1->viewport()->repaint();
  QVERIFY2(left == PanelOnScreen(), qPrintable(QStringLiteral("a stale row after %1").arg(after)));
  form->TapeCopy1->trigger();
  QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
  copied.removeLast();  // after the last line's end
  const QStringList inView = form->TapeList1->RowsInView();
  const int first = form->TapeList1->verticalScrollBar()->value() / form->TapeList1->RowHeight();
  QVERIFY2(inView.size() >= std::min<qsizetype>(copied.size(), 4), after);
  QCOMPARE(inView, copied.mid(first, inView.size()));
}

// The steps: 10 + 20 + 30 +, the total, then the second line
// deleted from the panel; and every other kind of change after it.
void TapePanelTest::panelIsTheCopiedTapeAfterEveryKindOfChange() {
  form->Tape1->trigger();
  Type("1 0 + 2 0 + 3 0 +");
  CheckPanelIsTheTape("appending");
  Type("Right Tab Tab Up Up Del");
  QCOMPARE(form->TapeLines().rowCount(), 3);
  CheckPanelIsTheTape("a deletion");
  form->TapeEditor1->Undo1->trigger();
  CheckPanelIsTheTape("undoing the deletion");
  form->TapeEditor1->Redo1->trigger();
  CheckPanelIsTheTape("redoing the deletion");
  form->TapeEditor1->SetNote(0, QStringLiteral("家賃"));
  CheckPanelIsTheTape("a note");
  form->TapeEditor1->Undo1->trigger();
  CheckPanelIsTheTape("undoing the note");
  form->TapeEditor1->CorrectTo(0, 15, QString());
  CheckPanelIsTheTape("a correction");
  form->TapeEditor1->Undo1->trigger();
  CheckPanelIsTheTape("undoing the correction");
  form->TapeClear1->trigger();
  CheckPanelIsTheTape("clearing");
  form->TapeEditor1->Undo1->trigger();
  QCOMPARE(form->TapeLines().rowCount(), 3);
  CheckPanelIsTheTape("undoing the clearing");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("月末.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  CheckPanelIsTheTape("opening a tape");
  Type("Esc 5 +");
  CheckPanelIsTheTape("appending below the history");
  QVERIFY(boxes->Seen().empty());
}

// The views hear of a correction's rows: without it, the panel would show
// the old amounts until something else repaints them.
void TapePanelTest::correctionTellsTheViewsWhichRowsChanged() {
  Type("1 0 + 2 0 + 3 0 + Right");
  QSignalSpy changed(&form->TapeLines(), &QAbstractItemModel::dataChanged);
  form->TapeEditor1->CorrectTo(0, 15, QString());
  QVERIFY(!changed.isEmpty());
  int first = form->TapeLines().rowCount(), last = -1;
  for (const QList<QVariant>& signal : changed) {
    first = std::min(first, signal[0].toModelIndex().row());
    last = std::max(last, signal[1].toModelIndex().row());
  }
  QCOMPARE(first, 0);
  QCOMPARE(last, form->TapeLines().rowCount() - 1);  // the total follows the correction
  QCOMPARE(form->TapeLines().AmountText(3), QStringLiteral("65"));
}

// An earlier run's divider names the run below it, as a heading does.
void TapePanelTest::eachEarlierRunsDividerHeadsItsLines() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("day.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("1\t+\t\t3ff0000000000000\n── 月曜 ──\n2\t+\t\t4000000000000000\n");
  file.close();
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  Type("3 +");
  QCOMPARE(form->TapeList1->RowsInView(),
           (QStringList{"── day.txt（月曜） ──", "1\t+", "── day.txt ──", "2\t+", "3\t+"}));
}

// Opened, a tape's lines go in above this run's, far from the newest line
// the panel follows: the panel is shown, scrolled so that the divider naming
// the file is its top row.  A file saved with no live lines ends in a
// divider of its own and names itself nowhere else; opened a second time,
// the divider is below the first opening's lines, not at the panel's top.
void TapePanelTest::anOpenedTapeIsShownUnderADividerNamingIt() {
  for (int i = 0; i < 30; ++i) Type("1 +");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("帳簿.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  for (int i = 0; i < 40; ++i) file.write("2\t+\t\t4000000000000000\n");
  file.write("── 月曜 ──\n");
  file.close();
  const QString divider = QStringLiteral("── 帳簿.txt（月曜） ──");
  for (const int firstRow : {0, 41}) {
    QVERIFY(zumivo::testing::OpenTape(*form, path));
    QVERIFY(form->TapeList1->isVisible());
    QCOMPARE(form->TapeList1->model()->index(firstRow, 0).data().toString(), divider);
    // Off the screen unless scrolled to: the panel holds far fewer rows.
    QVERIFY(form->TapeList1->model()->rowCount() > 2 * form->TapeList1->RowsInView().size());
    QTRY_COMPARE(form->TapeList1->RowsInView().value(0), divider);
    QCOMPARE(form->TapeList1->RowsInView().value(1), QStringLiteral("2\t+"));
  }
  QVERIFY(boxes->Seen().empty());
}

// Saved and opened again, a corrected line is still marked, with the amount
// first keyed; so is it in the panel's history.
void TapePanelTest::correctedLinesStayMarkedInTheFileAndOnReopening() {
  Type("1 0 + 2 0 + Right");
  form->TapeEditor1->CorrectTo(0, 15, QString());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("訂正.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().startsWith("15\t+\t\t402e000000000000/was:4024000000000000\n"));
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  const QAbstractItemModel& shown = *form->TapeList1->model();
  QCOMPARE(shown.index(0, 0).data(tape::DividerRole).toBool(), true);
  QCOMPARE(shown.index(1, 0).data().toString(), QStringLiteral("15"));
  QCOMPARE(shown.index(1, 0).data(tape::CorrectedRole).toBool(), true);
  QCOMPARE(shown.index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("訂正前: 10"));
  QCOMPARE(shown.index(2, 0).data(tape::CorrectedRole).toBool(), false);
}

// What the accessibility tree names (tests/e2e/accessibility.sh reads it
// through AT-SPI): Japanese, as the captions are.
void TapePanelTest::screenReadersHearJapanese() {
  QCOMPARE(form->Memo1->accessibleName(), QStringLiteral("表示"));
  QCOMPARE(form->TapeList1->accessibleName(), QStringLiteral("テープ"));
  QVERIFY(form->Button1->accessibleName().contains(QStringLiteral("合計")));
}

QTEST_MAIN(TapePanelTest)
#include "TapePanelTest.moc"
