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
  void amountsEndAtTheRightEdge();
};

// The rightmost column of the row's rectangle in the image that holds a
// pixel other than the background's, or -1 for a blank row.
static int RightmostInk(const QImage& image, const QRect& row, QColor background) {
  for (int x = row.right(); x >= row.left(); --x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (image.pixelColor(x, y) != background) return x;
  return -1;
}

void TapeDrawingTest::amountsEndAtTheRightEdge() {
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
  const int rightEdge = viewport->width() - 1;
  for (int row = 0; row < 2; ++row) {
    // The panel shows the history (none here) and then these lines.
    const QRect rect = form->TapeList1->visualRect(form->TapeList1->model()->index(row, 0));
    QVERIFY(!rect.isEmpty());
    const int ink = RightmostInk(image, rect, background);
    QVERIFY2(ink >= 0, "a row with nothing drawn");
    // The text's margin and the mark's own side bearing leave a few pixels.
    QVERIFY2(
        ink > rightEdge - 12,
        qPrintable(QStringLiteral("row %1 ends at %2 of %3").arg(row).arg(ink).arg(rightEdge)));
  }
}

QTEST_MAIN(TapeDrawingTest)
#include "TapeDrawingTest.moc"
