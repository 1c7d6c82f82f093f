#include "DisplayWidth.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QSet>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <utility>

#include "DecimalSelector.h"
#include "FormatDisplay.h"
#include "Separators.h"

namespace zumivo {
namespace {

// The widest of the ten digits in the font (proportional faces differ).
QChar WidestDigit(const QFontMetricsF& metrics) {
  QChar widest = u'0';
  for (char16_t d = u'1'; d <= u'9'; ++d)
    if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) widest = QChar(d);
  return widest;
}

}  // namespace

namespace {

// Texts of every length and form: fractions of 10^k with a full set of
// significant digits, from 14 decimals through 18 integer digits to the
// exponent form with a three-digit exponent.  Each with its next few
// doubles, whose last binary digits show as decimals of their own
// (-1,234,567,890,123,456.25 is the longest text).  Negative, as the sign
// adds a character.  From 10^18 on, the exponent form's shape is fixed by
// its 15 mantissa digits and the number of exponent digits, which changes
// only at 10^100: a few powers on each side of 10^18 and of 10^100 give
// every shape that all powers up to 10^308 give (DisplayWidthTest compares
// the two), for an eighth of the formatting.
QSet<QString> FullDisplayShapes(const Separators& separators) {
  QSet<QString> shapes;
  for (const double fraction : {2.0 / 3.0, 7.0 / 9.0, 1.0 / 7.0}) {
    for (const auto& [from, to] : {std::pair{-16, 21}, std::pair{98, 102}}) {
      for (int k = from; k <= to; ++k) {
        double value = -fraction * std::pow(10.0, k);
        for (int step = 0; step < 8; ++step) {
          QString text = QString::fromStdString(FormatDisplay(value, separators));
          for (QChar& c : text)
            if (c.isDigit()) c = u'0';
          shapes.insert(text);
          value = std::nextafter(value, 0.0);
        }
      }
    }
  }
  return shapes;
}

}  // namespace

// With a chosen number of decimals: the exponent form as in the full
// display, and the fixed form with 1 to 18 integer digits (a value rounds
// to 15 significant digits, the rest are zeros) and exactly the decimals.
QStringList DisplayTextShapes(const Separators& separators, Decimals decimals) {
  QSet<QString> shapes = FullDisplayShapes(separators);
  if (decimals != Decimals::Full) {
    const QString thousands =
        QString::fromUtf8(separators.Thousands().data(), qsizetype(separators.Thousands().size()));
    QSet<QString> fixed;
    for (const QString& shape : shapes)
      if (shape.contains(u'E')) fixed.insert(shape);
    for (int integerDigits = 1; integerDigits <= 18; ++integerDigits) {
      QString text = QStringLiteral("-");
      for (int i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) text += thousands;
        text += u'0';
      }
      if (DecimalPlaces(decimals) > 0)
        text += QLatin1Char(separators.Decimal()) + QString(DecimalPlaces(decimals), u'0');
      fixed.insert(text);
    }
    shapes = fixed;
  }
  QStringList list(shapes.begin(), shapes.end());
  list.sort();
  return list;
}

QStringList WidestDisplayTexts(const QPlainTextEdit& box, const Separators& separators,
                               Decimals decimals) {
  const QFontMetricsF metrics(box.font(), &box);
  const QChar digit = WidestDigit(metrics);
  QStringList texts = DisplayTextShapes(separators, decimals);
  for (QString& text : texts) text.replace(u'0', digit);
  return texts;
}

qreal WidestDisplayTextWidth(const QFontMetricsF& metrics, const Separators& separators,
                             Decimals decimals) {
  const QChar digit = WidestDigit(metrics);
  qreal widest = 0;
  for (QString& text : DisplayTextShapes(separators, decimals))
    widest = std::max(widest, metrics.horizontalAdvance(text.replace(u'0', digit)));
  return widest;
}

int DisplayWidthNeeded(const QPlainTextEdit& box, const Separators& separators, Decimals decimals) {
  const QFontMetricsF metrics(box.font(), &box);
  const qreal widest = WidestDisplayTextWidth(metrics, separators, decimals);
  const qreal margins = 2 * box.document()->documentMargin();
  const int frame = 2 * box.frameWidth();
  return int(std::ceil(widest + margins + box.cursorWidth())) + frame;
}

}  // namespace zumivo
