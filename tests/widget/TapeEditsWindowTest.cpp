// The tape panel as the record the user works on: following the newest line
// at any length, growing with the window, marks in a column of their own,
// corrections through the box by keyboard alone, deletions, notes, undo.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <bit>
#include <functional>
#include <memory>

#include "ActiveForm.h"
#include "CorrectionBox.h"
#include "ModalBoxCatcher.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

class TapeEditsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init();
  void cleanup();

  void panelFollowsTheNewestLineAtAnyLength_data();
  void panelFollowsTheNewestLineAtAnyLength();
  void panelGrowsWithTheWindowAndStaysOnTheScreen();
  void panelGrowsNoFurtherThanTheScreen();
  void amountsEndInOneColumnWhateverTheMark();
  void correctionByKeyboardOnly();
  void boxRefusesWhatIsNoAmount_data();
  void boxRefusesWhatIsNoAmount();
  void boxesTakeTheKeypadWhateverNumLockSays_data();
  void boxesTakeTheKeypadWhateverNumLockSays();
  void resultLinesSayWhyTheyCannotBeCorrected();
  void deleteNoteUndoAndRedo();
  void correctionUndoneAndRedone();
  void noteAloneLeavesTheAmount_data();
  void noteAloneLeavesTheAmount();

 private:
  void Type(std::string_view script) { testing::TypeInto(*form, script); }
  // Runs `inBox` on the next modal dialog once it is open.
  void WhenBoxOpens(std::function<void(QWidget*)> inBox);

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void TapeEditsWindowTest::init() {
  form = NewActiveForm();
  QVERIFY(form);
}

void TapeEditsWindowTest::cleanup() {
  form.reset();
  boxes.reset();
}

void TapeEditsWindowTest::WhenBoxOpens(std::function<void(QWidget*)> inBox) {
  // The box is this test's to close, until inBox has run.
  auto expected = std::make_shared<ExpectedBox>();
  QTimer::singleShot(0, this, [this, inBox, expected] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
      WhenBoxOpens(inBox);
      return;
    }
    inBox(box);
  });
}

void TapeEditsWindowTest::panelFollowsTheNewestLineAtAnyLength_data() {
  QTest::addColumn<int>("lines");
  QTest::newRow("150") << 150;
  QTest::newRow("10,000") << 10'000;
}

// Each line arrives with the event loop running, as keys do.
void TapeEditsWindowTest::panelFollowsTheNewestLineAtAnyLength() {
  QFETCH(int, lines);
  form->Tape1->trigger();
  QScrollBar* bar = form->TapeList1->verticalScrollBar();
  const VirtualKey add = vk::Add;
  for (int i = 0; i < lines; ++i) {
    form->Memo1KeyUp(add);
    QCoreApplication::processEvents();
  }
  const QModelIndex newest = form->TapeList1->model()->index(lines - 1, 0);
  QVERIFY(form->TapeList1->viewport()->rect().contains(form->TapeList1->visualRect(newest)));
  QCOMPARE(bar->value(), bar->maximum());
  // Scrolled up to read: the view stays; back at the bottom: it follows.
  bar->setValue(bar->maximum() / 2);
  const int reading = bar->value();
  form->Memo1KeyUp(add);
  QCoreApplication::processEvents();
  QCOMPARE(bar->value(), reading);
  bar->setValue(bar->maximum());
  form->Memo1KeyUp(add);
  QCoreApplication::processEvents();
  QCOMPARE(bar->value(), bar->maximum());
  QVERIFY(form->TapeList1->viewport()->rect().contains(
      form->TapeList1->visualRect(form->TapeList1->model()->index(lines + 1, 0))));
}

void TapeEditsWindowTest::panelGrowsWithTheWindowAndStaysOnTheScreen() {
  form->Tape1->trigger();
  const int panel = form->TapeList1->height();
  form->resize(form->width() + 100, form->height() + 200);
  QCoreApplication::processEvents();
  QCOMPARE(form->TapeList1->height(), panel + 200);
  QCOMPARE(form->TapeList1->width(), form->centralWidget()->width() - 10);
  form->Tape1->trigger();  // hidden again
  form->resize(form->width() - 100, form->height() - 200);

  // Maximised, showing the tape keeps the window on the screen and the
  // panel takes the room below the display.
  const QRect screen = form->screen()->availableGeometry();
  form->showMaximized();
  QTRY_VERIFY(form->isMaximized());
  QTRY_VERIFY(form->height() > screen.height() / 2);
  const int before = form->height();
  form->Tape1->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(form->height(), before);
  QVERIFY(form->frameGeometry().bottom() <= screen.bottom());
  QVERIFY(form->TapeList1->height() > form->height() / 2);
}

// A window whose bottom is near the screen's grows only as far as the
// screen's bottom when the tape is shown.
void TapeEditsWindowTest::panelGrowsNoFurtherThanTheScreen() {
  const QRect screen = form->screen()->availableGeometry();
  const int frame = form->frameGeometry().height();
  const int room = 40;
  form->move(form->x(), screen.bottom() + 1 - frame - room);
  QTRY_COMPARE(form->frameGeometry().bottom(), screen.bottom() - room);
  const int before = form->height();
  form->Tape1->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(form->height(), before + room);
  QCOMPARE(form->frameGeometry().bottom(), screen.bottom());
  form->Tape1->trigger();  // hidden: the window as it was
  QCOMPARE(form->height(), before);
}

// Two lines with the same amount and marks of different widths: the amount
// is painted in the same pixels in both rows.
void TapeEditsWindowTest::amountsEndInOneColumnWhateverTheMark() {
  form->Tape1->trigger();
  Type("2 0 1 8 . 7 5 +");
  Type("Right");  // 2,018.75 ◇
  Type("Right");  // 2,018.75 *
  QCOMPARE(form->TapeLines().MarkText(1), QStringLiteral("◇"));
  QCOMPARE(form->TapeLines().MarkText(2), QStringLiteral("*"));
  QCoreApplication::processEvents();
  const QImage panel = form->TapeList1->viewport()->grab().toImage();
  const QRect diamond = form->TapeList1->visualRect(form->TapeList1->model()->index(1, 0));
  const QRect star = form->TapeList1->visualRect(form->TapeList1->model()->index(2, 0));
  // The amounts' part of the rows: everything left of the mark column.
  const int amounts = form->TapeList1->MarkLeft() * panel.devicePixelRatio();
  const qreal ratio = panel.devicePixelRatio();
  const QImage a = panel.copy(0, diamond.top() * ratio, amounts, diamond.height() * ratio);
  const QImage b = panel.copy(0, star.top() * ratio, amounts, star.height() * ratio);
  QVERIFY(a.size() == b.size());
  QVERIFY2(a == b, "the amount moved with the mark beside it");
  // And something was painted there at all.
  QVERIFY(a != QImage(a.size(), a.format()));
}

// Tab to the panel, the arrows to the line, F2, the new amount typed on the
// keypad, Enter: the total follows; Escape returns to the display.
void TapeEditsWindowTest::correctionByKeyboardOnly() {
  form->Tape1->trigger();
  Type("1 2 4 5 + 1 0 0 + Right");
  Type("7");  // digits still being keyed stay
  QCOMPARE(QString::fromStdString(form->Text()), QStringLiteral("7"));
  Type("Tab Tab");
  QCOMPARE(QApplication::focusWidget(), form->TapeList1);
  QCOMPARE(form->TapeList1->CurrentRow(), 2);  // the newest line
  Type("Up Home");
  QCOMPARE(form->TapeList1->CurrentRow(), 0);
  bool opened = false;
  WhenBoxOpens([&](QWidget* box) {
    opened = true;
    // The offscreen platform has no window manager to activate the box.
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box));
    auto* amount = box->findChild<QLineEdit*>(QStringLiteral("Amount"));
    QCOMPARE(amount->text(), QStringLiteral("1,245"));
    QTRY_COMPARE(QApplication::focusWidget(), amount);
    Type("Back 1 2 5 4 Enter");
  });
  Type("F2");
  QVERIFY(opened);
  QTRY_COMPARE(QApplication::focusWidget(), form->TapeList1);
  QCOMPARE(form->State().Sum, 1354.0);
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("1,254\t+\n100\t+\n1,354\t◇\n"));
  QVERIFY(form->TapeLines().Corrected(0));
  QCOMPARE(
      form->TapeLines().data(form->TapeList1->model()->index(0, 0), Qt::ToolTipRole).toString(),
      QStringLiteral("訂正前: 1,245"));
  QCOMPARE(QString::fromStdString(form->Text()), QStringLiteral("7"));
  Type("Esc");
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QCOMPARE(form->State().Entry, 7.0);  // still the next amount
}

void TapeEditsWindowTest::boxRefusesWhatIsNoAmount_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("pasted");
  QTest::addColumn<QString>("why");
  QTest::newRow("letters") << "abc" << false << "「abc」は数ではありません。";
  QTest::newRow("empty") << "" << false << "「」は数ではありません。";
  QTest::newRow("two signs") << "--5" << true << "「--5」は数ではありません。";
  QTest::newRow("overflow") << "9" + QString(400, u'9') << false << "数が大きすぎます。";
  QTest::newRow("negative") << "-5" << false << "負の数にできるのは貼り付けた数 (P) の行だけです。";
}

void TapeEditsWindowTest::boxRefusesWhatIsNoAmount() {
  QFETCH(QString, text);
  QFETCH(bool, pasted);
  QFETCH(QString, why);
  CorrectionBox box(QStringLiteral("5"), QString(), pasted, Separators{}, form.get());
  box.show();
  box.AmountEdit()->setText(text);
  box.accept();
  QVERIFY(box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Rejected));
  QCOMPARE(box.Refusal()->text(), why);
  // A number is taken, and a pasted number may be negative.
  box.AmountEdit()->setText(pasted ? QStringLiteral("-1,234.5") : QStringLiteral("1,234.5"));
  box.accept();
  QCOMPARE(box.result(), int(QDialog::Accepted));
  QCOMPARE(box.Amount(), pasted ? -1234.5 : 1234.5);
}

// Keypad keys as they come with NumLock on and off: keypad 1, 2, the decimal
// key and 5 type "12" and the box's decimal separator and "5" either way,
// in the amount and in the note.
void TapeEditsWindowTest::boxesTakeTheKeypadWhateverNumLockSays_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<char>("decimal");
  QTest::addColumn<QString>("typed");
  const QList<int> on{Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5};
  const QList<int> off{Qt::Key_End, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Clear};
  QTest::newRow("NumLock on") << on << '.' << "12.5";
  QTest::newRow("NumLock off") << off << '.' << "12.5";
  QTest::newRow("NumLock off, decimal comma") << off << ',' << "12,5";
  QTest::newRow("comma layout's decimal key") << QList<int>{Qt::Key_Comma} << '.' << ".";
}

void TapeEditsWindowTest::boxesTakeTheKeypadWhateverNumLockSays() {
  QFETCH(QList<int>, keys);
  QFETCH(char, decimal);
  QFETCH(QString, typed);
  CorrectionBox box(QStringLiteral("5"), QStringLiteral("x"), false,
                    Separators(decimal == ',' ? "." : ",", decimal), form.get());
  box.show();
  for (QLineEdit* edit : {box.AmountEdit(), box.NoteEdit()}) {
    edit->setFocus();
    edit->clear();
    for (const int key : keys) QTest::keyClick(edit, Qt::Key(key), Qt::KeypadModifier);
    QCOMPARE(edit->text(), typed);
  }
  // The main keyboard's keys are left alone: Delete deletes.
  QTest::keyClick(box.NoteEdit(), Qt::Key_Home);
  QTest::keyClick(box.NoteEdit(), Qt::Key_Delete);
  QCOMPARE(box.NoteEdit()->text(), typed.mid(1));
}

void TapeEditsWindowTest::resultLinesSayWhyTheyCannotBeCorrected() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form->Tape1->trigger();
  Type("3 * 4 +");  // 3 ×, 4 =, 12 +
  form->TapeList1->selectionModel()->setCurrentIndex(form->TapeList1->model()->index(2, 0),
                                                     QItemSelectionModel::ClearAndSelect);
  QVERIFY(!form->TapeEditor1->Correct1->isEnabled());
  QVERIFY(!form->TapeEditor1->Delete1->isEnabled());
  QTest::mouseDClick(form->TapeList1->viewport(), Qt::LeftButton, {},
                     form->TapeList1->visualRect(form->TapeList1->model()->index(2, 0)).center());
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QVERIFY2(boxes->Seen()[0].text.startsWith(QStringLiteral("この行は計算の結果です")),
           qPrintable(boxes->Seen()[0].text));
  // The × line holds a keyed amount, but only + and - lines can go.
  form->TapeList1->selectionModel()->setCurrentIndex(form->TapeList1->model()->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect);
  QVERIFY(form->TapeEditor1->Correct1->isEnabled());
  QVERIFY(!form->TapeEditor1->Delete1->isEnabled());
  QCOMPARE(form->State().Sum, 12.0);
}

void TapeEditsWindowTest::deleteNoteUndoAndRedo() {
  form->Tape1->trigger();
  Type("4 0 + 4 0 + 2 +");  // 40 keyed twice
  form->TapeEditor1->SetNote(2, QStringLiteral("切手"));
  form->TapeList1->setFocus();
  form->TapeList1->selectionModel()->setCurrentIndex(form->TapeList1->model()->index(1, 0),
                                                     QItemSelectionModel::ClearAndSelect);
  Type("Del");
  QCOMPARE(form->State().Sum, 42.0);
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("40\t+\n2\t+\t切手\n"));
  form->TapeEditor1->ClearTape();
  QCOMPARE(form->TapeLines().rowCount(), 0);
  // 元に戻す and やり直し undo and redo the tape's edits from the display as from the
  // panel: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y.  (Chords, which the key
  // scripts do not say.)
  const auto chord = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return [=] { QTest::keyClick(QApplication::focusWidget(), key, modifiers); };
  };
  const auto undo = chord(Qt::Key_Z, Qt::ControlModifier);
  const auto redo = chord(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  const auto redoY = chord(Qt::Key_Y, Qt::ControlModifier);
  QVERIFY(form->TapeEditor1->Undo1->isEnabled());
  QVERIFY(!form->TapeEditor1->Redo1->isEnabled());
  form->Memo1->setFocus();
  undo();  // the clearing
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("40\t+\n2\t+\t切手\n"));
  QCOMPARE(QString::fromStdString(form->Text()), QStringLiteral("42"));
  QVERIFY(form->TapeEditor1->Redo1->isEnabled());
  form->TapeList1->setFocus();
  undo();  // the deletion
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("40\t+\n40\t+\n2\t+\t切手\n"));
  QCOMPARE(form->State().Sum, 82.0);
  undo();  // the note
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("40\t+\n40\t+\n2\t+\n"));
  redo();
  form->Memo1->setFocus();
  redoY();
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("40\t+\n2\t+\t切手\n"));
  QCOMPARE(form->State().Sum, 42.0);
  form->TapeCopy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("40\t+\n2\t+\t切手\n"));
}

// Undone, a correction gives the line back the amount it had before it,
// and its mark; redone, the new amount again.
void TapeEditsWindowTest::correctionUndoneAndRedone() {
  Type("1 2 4 5 + 1 0 0 +");
  QUndoStack& stack = form->TapeEditor1->Stack();
  form->TapeEditor1->CorrectTo(0, 1254, QStringLiteral("家賃"));
  form->TapeEditor1->CorrectTo(0, 1300, QStringLiteral("家賃"));
  QCOMPARE(form->State().Sum, 1400.0);
  stack.undo();  // back to the first correction: still corrected from 1,245
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("1,254\t+\t家賃\n100\t+\n"));
  QVERIFY(form->TapeLines().Corrected(0));
  stack.undo();  // back to the amount keyed
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("1,245\t+\n100\t+\n"));
  QVERIFY(!form->TapeLines().Corrected(0));
  QCOMPARE(form->State().Sum, 1345.0);
  stack.redo();
  QCOMPARE(form->TapeLines().PlainText(), QStringLiteral("1,254\t+\t家賃\n100\t+\n"));
  QCOMPARE(form->State().Sum, 1354.0);
}

// 訂正... with only the note changed: the amount field, filled with the
// amount as 小数点 shows it, was left alone, so the line keeps its amount
// to the bit and is not marked corrected.
void TapeEditsWindowTest::noteAloneLeavesTheAmount_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<double>("amount");
  QTest::addColumn<QString>("shown");
  QTest::newRow("F") << "Decimals:F 1 2 . 3 4 5 +" << 12.345 << "12.345";
  QTest::newRow("0") << "Decimals:0 1 2 . 5 +" << 12.5 << "13";
  QTest::newRow("2") << "Decimals:2 1 2 . 3 4 5 +" << 12.345 << "12.35";
  QTest::newRow("3") << "Decimals:3 1 2 . 3 4 5 6 +" << 12.3456 << "12.346";
  QTest::newRow("4") << "Decimals:4 0 . 1 2 3 4 5 +" << 0.12345 << "0.1235";
}

void TapeEditsWindowTest::noteAloneLeavesTheAmount() {
  QFETCH(QString, script);
  QFETCH(double, amount);
  QFETCH(QString, shown);
  Type(script.toStdString());
  bool opened = false;
  WhenBoxOpens([&](QWidget* box) {
    opened = true;
    auto* correction = qobject_cast<CorrectionBox*>(box);
    QVERIFY(correction);
    QCOMPARE(correction->AmountEdit()->text(), shown);
    correction->NoteEdit()->setText(QStringLiteral("切手"));
    correction->accept();
  });
  form->TapeEditor1->Correct(0);
  QVERIFY(opened);
  const Tape& tape = form->Calculator().GetTape();
  QCOMPARE(std::bit_cast<quint64>(tape[0].amount), std::bit_cast<quint64>(amount));
  QCOMPARE(QString::fromStdString(std::string(tape.Note(0))), QStringLiteral("切手"));
  QVERIFY(!form->TapeLines().Corrected(0));
  QCOMPARE(std::bit_cast<quint64>(form->State().Sum), std::bit_cast<quint64>(amount));
  // Back to the default for the next test.
  Type("Decimals:F");
}

QTEST_MAIN(TapeEditsWindowTest)
#include "TapeEditsWindowTest.moc"
