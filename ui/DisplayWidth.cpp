#include "DisplayWidth.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QSet>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "FormatDisplay.h"

namespace zumivo {
namespace {

// The widest of the ten digits in the font (proportional faces differ).
QChar WidestDigit(const QFontMetricsF& metrics) {
  QChar widest = u'0';
  for (char16_t d = u'1'; d <= u'9'; ++d)
    if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) widest = QChar(d);
  return widest;
}

// Texts of every length and form: fractions of 10^k with a full set of
// significant digits, from 14 decimals through 18 integer digits to the
// exponent form with a three-digit exponent.  Each with its next few
// doubles, whose last binary digits show as decimals of their own
// (-1,234,567,890,123,456.25 is the longest text).  Negative, as the sign
// adds a character.
QStringList DisplayTextShapes(const Separators& separators) {
  QSet<QString> shapes;
  for (const double fraction : {2.0 / 3.0, 7.0 / 9.0, 1.0 / 7.0}) {
    for (int k = -16; k <= 308; ++k) {
      double value = -fraction * std::pow(10.0, k);
      for (int step = 0; step < 8 && std::isfinite(value); ++step) {
        QString text = QString::fromStdString(FormatDisplay(value, separators));
        for (QChar& c : text)
          if (c.isDigit()) c = u'0';
        shapes.insert(text);
        value = std::nextafter(value, 0.0);
      }
    }
  }
  QStringList list(shapes.begin(), shapes.end());
  list.sort();
  return list;
}

}  // namespace

QStringList WidestDisplayTexts(const QPlainTextEdit& box, const Separators& separators) {
  const QFontMetricsF metrics(box.font(), &box);
  const QChar digit = WidestDigit(metrics);
  QStringList texts = DisplayTextShapes(separators);
  for (QString& text : texts) text.replace(u'0', digit);
  return texts;
}

int DisplayWidthNeeded(const QPlainTextEdit& box, const Separators& separators) {
  const QFontMetricsF metrics(box.font(), &box);
  qreal widest = 0;
  for (const QString& text : WidestDisplayTexts(box, separators))
    widest = std::max(widest, metrics.horizontalAdvance(text));
  const qreal margins = 2 * box.document()->documentMargin();
  const int frame = 2 * box.frameWidth();
  return int(std::ceil(widest + margins + box.cursorWidth())) + frame;
}

}  // namespace zumivo
