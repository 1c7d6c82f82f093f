// What the tape panel draws: the amounts stand right-aligned, as a column of
// figures on paper, so that their digits line up whatever their length.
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
  void amountsEndAtTheRightOfTheirColumn();
};

// The rightmost column of the row's rectangle in the image that holds a
// pixel other than the background's, or -1 for a blank row.
static int RightmostInk(const QImage& image, const QRect& row, QColor background) {
  for (int x = row.right(); x >= row.left(); --x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (image.pixelColor(x, y) != background) return x;
  return -1;
}

void TapeDrawingTest::amountsEndAtTheRightOfTheirColumn() {
  ModalBoxCatcher boxes;
  const std::unique_ptr<TForm1> form = NewActiveForm();
  QVERIFY(form);
  form->Tape1->trigger();
  testing::TypeInto(*form, "1 + 1 2 3 4 5 6 7 +");
  QCOMPARE(form->TapeLines().rowCount(), 2);
  QCoreApplication::processEvents();

  QWidget* viewport = form->TapeList1->viewport();
  const QImage image = viewport->grab().toImage().scaled(viewport->size());
  const QColor background = image.pixelColor(viewport->width() / 2, viewport->height() - 2);
  // Only the amounts' column: the marks have a column of their own to its
  // right, whose ink would hide an amount drawn at the left.
  const int amountsRight = form->TapeList1->AmountRight();
  QVERIFY(amountsRight > 0 && amountsRight <= form->TapeList1->MarkLeft());
  for (int row = 0; row < 2; ++row) {
    // The panel shows the history (none here) and then these lines.
    const QRect rect = form->TapeList1->visualRect(form->TapeList1->model()->index(row, 0));
    QVERIFY(!rect.isEmpty());
    const QRect amountPart(rect.left(), rect.top(), amountsRight - rect.left(), rect.height());
    const int ink = RightmostInk(image, amountPart, background);
    QVERIFY2(ink >= 0, "a row with no amount drawn");
    // The text's margin and the last digit's side bearing leave a few pixels.
    QVERIFY2(ink > amountsRight - 12, qPrintable(QStringLiteral("row %1's amount ends at %2 of %3")
                                                     .arg(row)
                                                     .arg(ink)
                                                     .arg(amountsRight)));
  }
}

QTEST_MAIN(TapeDrawingTest)
#include "TapeDrawingTest.moc"
