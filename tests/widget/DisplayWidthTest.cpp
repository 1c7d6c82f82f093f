// Every number the display can show fits its one visible line, with the
// font and the metrics the display really uses, at the scale factor this
// process runs at (ctest runs it at 1, 1.5 and 2) and with the separators
// of the default and of a German locale.  A text that wrapped would leave
// the user reading only its tail.
#include <QMenuBar>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <cstring>
#include <memory>

#include "DisplayWidth.h"
#include "FormLayout.h"
#include "FormatDisplay.h"
#include "Separators.h"
#include "Unit1.h"

using namespace zumivo;

namespace {

// Values whose display text is long: the sign, 18 significant digits,
// separators, 14 decimals, the exponent form.
const double kLongValues[] = {
    1.0 / 3,
    1234.5678,
    -2.0 / 3,
    246913578024690,
    -123456789012345678.0,
    -999999999999999872.0,  // the largest double below 10^18
    -1234567890123456.12,
    -0.00000000000001,
    -1.0 / 7 * 1e-13,
    -987654321.98765432,
    -2.0 / 3 * 1e300,
    -1.7976931348623157e308,
    -1e18 / 3,
};

}  // namespace

class DisplayWidthTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void runsAtTheAskedScale();
  void shapesOfAFewPowersAreThoseOfAll_data();
  void shapesOfAFewPowersAreThoseOfAll();
  void widestTextsFitOneLine_data();
  void widestTextsFitOneLine();
  void everyFormattedNumberFits_data();
  void everyFormattedNumberFits();
  void longerTypedTextStillWraps();
  void onlyTheDisplayAndTheWindowGrow();

 private:
  void UseSeparators(const QByteArray& name);
  // The display holds text with the caret at its end: one line, the text
  // and the caret inside the visible part of the box.
  void CheckFits(const QString& text);

  std::unique_ptr<TForm1> form;
  Separators separators_;
};

void DisplayWidthTest::cleanup() {
  form.reset();
}

void DisplayWidthTest::UseSeparators(const QByteArray& name) {
  separators_ = name == "German"   ? Separators(".", ',')
                : name == "French" ? Separators("\u202f", ',')
                                   : Separators{};
  // The form measures at construction, with the separators it is given.
  form = std::make_unique<TForm1>(separators_);
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void DisplayWidthTest::CheckFits(const QString& text) {
  DisplayMemo* memo = form->Memo1;
  memo->SetUtf8Text(text.toStdString());
  memo->PlaceCaretAtEnd();
  QCOMPARE(memo->toPlainText(), text);
  const QTextBlock block = memo->document()->firstBlock();
  QVERIFY(block.layout());
  QVERIFY2(block.layout()->lineCount() == 1,
           qPrintable(QStringLiteral("'%1' wraps onto %2 lines in a %3 px box")
                          .arg(text)
                          .arg(block.layout()->lineCount())
                          .arg(memo->width())));
  const QTextLine line = block.layout()->lineAt(0);
  const QRectF drawn = line.naturalTextRect().translated(memo->document()->documentMargin(), 0);
  const QRect visible = memo->viewport()->rect();
  QVERIFY2(drawn.left() >= 0 && drawn.right() <= visible.width(),
           qPrintable(QStringLiteral("'%1' drawn at %2..%3 in a %4 px line")
                          .arg(text)
                          .arg(drawn.left())
                          .arg(drawn.right())
                          .arg(visible.width())));
  QVERIFY2(visible.contains(memo->cursorRect()), qPrintable(text));
}

void DisplayWidthTest::runsAtTheAskedScale() {
  UseSeparators("default");
  const double asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
  QCOMPARE(form->devicePixelRatioF(), asked);
}

void DisplayWidthTest::shapesOfAFewPowersAreThoseOfAll_data() {
  widestTextsFitOneLine_data();
}

// The measurement formats a few powers of ten on each side of the exponent
// form's and its three-digit exponent's start; every power up to 10^308
// must give no shape that those do not.
void DisplayWidthTest::shapesOfAFewPowersAreThoseOfAll() {
  QFETCH(QByteArray, separators);
  UseSeparators(separators);
  QSet<QString> all;
  for (const double fraction : {2.0 / 3.0, 7.0 / 9.0, 1.0 / 7.0}) {
    for (int k = -16; k <= 308; ++k) {
      double value = -fraction * std::pow(10.0, k);
      for (int step = 0; step < 8 && std::isfinite(value); ++step) {
        QString text = QString::fromStdString(FormatDisplay(value, separators_));
        for (QChar& c : text)
          if (c.isDigit()) c = u'0';
        all.insert(text);
        value = std::nextafter(value, 0.0);
      }
    }
  }
  QStringList expected(all.begin(), all.end());
  expected.sort();
  QCOMPARE(DisplayTextShapes(separators_), expected);
}

void DisplayWidthTest::widestTextsFitOneLine_data() {
  QTest::addColumn<QByteArray>("separators");
  QTest::newRow("default separators") << QByteArray("default");
  QTest::newRow("German separators") << QByteArray("German");
  QTest::newRow("French separators") << QByteArray("French");
}

void DisplayWidthTest::widestTextsFitOneLine() {
  QFETCH(QByteArray, separators);
  UseSeparators(separators);
  const QStringList texts = WidestDisplayTexts(*form->Memo1, separators_);
  // The shapes reach the format's longest text, and use the separators.
  qsizetype longest = 0;
  for (const QString& t : texts) longest = std::max(longest, t.size());
  QCOMPARE(std::size_t(longest), kMaxDisplayLength);
  const QString thousands = QString::fromUtf8(separators_.Thousands());
  QVERIFY(std::any_of(texts.begin(), texts.end(),
                      [&](const QString& t) { return t.count(thousands) == 5; }));
  QVERIFY(
      std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(u'E'); }));
  for (const QString& text : texts) CheckFits(text);
  // Any digit in place of the widest one is no wider.
  for (const QString& text : texts) {
    for (char16_t d = u'0'; d <= u'9'; ++d) {
      QString other = text;
      for (QChar& c : other)
        if (c.isDigit()) c = QChar(d);
      CheckFits(other);
    }
  }
}

void DisplayWidthTest::everyFormattedNumberFits_data() {
  widestTextsFitOneLine_data();
}

// The real texts of long values and of random doubles of every magnitude,
// independent of how the widest texts were chosen.
void DisplayWidthTest::everyFormattedNumberFits() {
  QFETCH(QByteArray, separators);
  UseSeparators(separators);
  for (double v : kLongValues) CheckFits(QString::fromStdString(FormatDisplay(v, separators_)));
  QRandomGenerator random(20261215);
  int checked = 0;
  while (checked < 3000) {
    const quint64 bits = random.generate64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    // Bias towards the magnitudes with the longest texts.
    if (checked % 2 == 0) v = std::fmod(v, 1e18);
    CheckFits(QString::fromStdString(FormatDisplay(v, separators_)));
    if (QTest::currentTestFailed()) return;
    ++checked;
  }
}

void DisplayWidthTest::longerTypedTextStillWraps() {
  UseSeparators("default");
  DisplayMemo* memo = form->Memo1;
  memo->SetUtf8Text(std::string(40, '8'));
  QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
}

void DisplayWidthTest::onlyTheDisplayAndTheWindowGrow() {
  UseSeparators("default");
  const int needed = DisplayWidthNeeded(*form->Memo1, separators_);
  using namespace layout;
  const int grown = std::max(0, needed - kMemo1Geometry.width());
  qInfo("display %d px wide (needs %d), client area %d px", form->Memo1->width(), needed,
        form->centralWidget()->width());
  QCOMPARE(form->Memo1->geometry(), kMemo1Geometry.adjusted(0, 0, grown, 0));
  QCOMPARE(form->Button1->geometry(), kButton1Geometry);
  QCOMPARE(form->centralWidget()->size(), kClientSize + QSize(grown, 0));
  QCOMPARE(form->MainMenu1->geometry().topLeft(), QPoint(0, 0));
  QCOMPARE(form->height(), form->MainMenu1->height() + kClientSize.height());
  // The tape panel below grows with the display: their right edges stay
  // together, hidden or shown.
  QCOMPARE(form->TapeList1->geometry().right(), form->Memo1->geometry().right());
  form->Tape1->trigger();
  QVERIFY(form->TapeList1->isVisible());
  QCOMPARE(form->TapeList1->geometry().right(), form->Memo1->geometry().right());
}

QTEST_MAIN(DisplayWidthTest)
#include "DisplayWidthTest.moc"
