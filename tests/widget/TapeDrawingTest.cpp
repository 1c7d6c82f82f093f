// What the tape panel draws: the amounts stand right-aligned, as a column of
// figures on paper, so that their digits line up whatever their length;
// every amount shows in full, beside notes and in the narrowest window; a
// corrected line carries a sign besides its colour.  Run at scale 1 and 2.
#include <QImage>
#include <QTest>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

class TapeDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init();
  void cleanup();
  void amountsEndAtTheRightOfTheirColumn();
  void amountsShowInFullBesideNotes();
  void windowIsNeverNarrowerThanTheAmounts();
  void correctedLinesCarryASignBesidesColour();

 private:
  // The panel as painted now, in device pixels.
  QImage Painted() const;
  // The leftmost and rightmost columns (device pixels) of ink in the part
  // of the row between the logical x positions from and to; {-1, -1} blank.
  std::pair<int, int> Ink(const QImage& image, int row, int from, int to) const;
  // Every row's amount painted whole: its ink as wide as the text.
  void CheckAmountsWhole(const char* where);

  std::unique_ptr<ModalBoxCatcher> boxes;
  std::unique_ptr<TForm1> form;
};

void TapeDrawingTest::init() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm();
  QVERIFY(form);
  form->Tape1->trigger();
}

void TapeDrawingTest::cleanup() {
  form.reset();
  boxes.reset();
}

QImage TapeDrawingTest::Painted() const {
  QCoreApplication::processEvents();
  return form->TapeList1->viewport()->grab().toImage();
}

std::pair<int, int> TapeDrawingTest::Ink(const QImage& image, int row, int from, int to) const {
  const qreal ratio = image.devicePixelRatio();
  const QRect rect = form->TapeList1->visualRect(form->TapeList1->model()->index(row, 0));
  const QColor background = form->TapeList1->viewport()->palette().color(QPalette::Base);
  const int top = int(rect.top() * ratio), bottom = int((rect.bottom() + 1) * ratio) - 1;
  int left = -1, right = -1;
  for (int x = std::max(0, int(from * ratio)); x < std::min(image.width(), int(to * ratio)); ++x)
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
      if (image.pixelColor(x, y) != background) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

void TapeDrawingTest::CheckAmountsWhole(const char* where) {
  const QImage image = Painted();
  const qreal ratio = image.devicePixelRatio();
  const QFontMetricsF metrics(form->TapeList1->font());
  const QAbstractItemModel& tape = *form->TapeList1->model();
  for (int row = 0; row < tape.rowCount(); ++row) {
    const QString amount = tape.index(row, 0).data().toString();
    const auto [left, right] = Ink(image, row, 0, form->TapeList1->AmountRight() + 1);
    QVERIFY2(
        left > 0,
        qPrintable(
            QStringLiteral("%1: row %2 (%3) cut at the left").arg(where).arg(row).arg(amount)));
    // Side bearings take a pixel or two at either end.
    const qreal needed = (metrics.horizontalAdvance(amount) - 4) * ratio;
    QVERIFY2(right - left + 1 >= needed,
             qPrintable(QStringLiteral("%1: row %2 (%3) drawn %4 px wide of %5")
                            .arg(where)
                            .arg(row)
                            .arg(amount)
                            .arg(right - left + 1)
                            .arg(needed)));
  }
}

void TapeDrawingTest::amountsEndAtTheRightOfTheirColumn() {
  testing::TypeInto(*form, "1 + 1 2 3 4 5 6 7 +");
  QCOMPARE(form->TapeLines().rowCount(), 2);
  const QImage image = Painted();
  const int amountsRight = form->TapeList1->AmountRight();
  QVERIFY(amountsRight > 0 && amountsRight <= form->TapeList1->MarkLeft());
  for (int row = 0; row < 2; ++row) {
    // Only the amounts' column: the marks have a column of their own to its
    // right, whose ink would hide an amount drawn at the left.
    const int ink = Ink(image, row, 0, amountsRight).second;
    QVERIFY2(ink >= 0, "a row with no amount drawn");
    // The text's margin and the last digit's side bearing leave a few pixels.
    QVERIFY2(ink > (amountsRight - 12) * image.devicePixelRatio(),
             qPrintable(QStringLiteral("row %1's amount ends at %2 of %3")
                            .arg(row)
                            .arg(ink)
                            .arg(amountsRight)));
  }
}

// The steps: 60304.73 +, the total, a note on a line; then the
// longest amount the display prints, under F and under 4 decimals.
void TapeDrawingTest::amountsShowInFullBesideNotes() {
  testing::TypeInto(*form, "6 0 3 0 4 . 7 3 + Right");
  form->TapeEditor1->SetNote(0, QStringLiteral("rent"));
  QVERIFY(form->TapeList1->NotesShown());
  CheckAmountsWhole("a note");
  testing::TypeInto(*form, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 . 2 5 - Right");
  form->TapeEditor1->SetNote(3, QStringLiteral("a note long enough to be cut at its end"));
  CheckAmountsWhole("the longest amounts");
  form->DecimalChoices.last()->trigger();  // 4
  CheckAmountsWhole("four decimals");
  form->DecimalChoices.first()->trigger();  // F
}

void TapeDrawingTest::windowIsNeverNarrowerThanTheAmounts() {
  testing::TypeInto(*form, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 . 2 5 + Right");
  form->TapeEditor1->SetNote(1, QStringLiteral("total"));
  form->resize(60, form->height());
  QCoreApplication::processEvents();
  QVERIFY2(form->width() >= form->minimumWidth(), qPrintable(QString::number(form->width())));
  QVERIFY(form->minimumWidth() > 60);
  // The display whole inside the window, and the panel's columns too.
  QVERIFY(form->centralWidget()->rect().contains(form->Memo1->geometry()));
  QVERIFY(form->TapeList1->viewport()->width() >=
          form->TapeList1->NoteLeft() - (form->TapeList1->NotesShown() ? 0 : 1));
  CheckAmountsWhole("the narrowest window");
}

void TapeDrawingTest::correctedLinesCarryASignBesidesColour() {
  testing::TypeInto(*form, "1 0 + 2 0 + Right");
  form->TapeEditor1->CorrectTo(0, 15, QString());
  const QImage image = Painted();
  const int from = form->TapeList1->MarkLeft(), to = form->TapeList1->NoteLeft();
  const int corrected = Ink(image, 0, from, to).second, plain = Ink(image, 1, from, to).second;
  // Both rows' mark is "+": the corrected one has more ink after it.
  QVERIFY2(corrected > plain + 4 * image.devicePixelRatio(),
           qPrintable(QStringLiteral("%1 against %2").arg(corrected).arg(plain)));
}

QTEST_MAIN(TapeDrawingTest)
#include "TapeDrawingTest.moc"
