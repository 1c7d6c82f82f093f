// How wide the display must be to show every number in full.  The stored
// layout (FormLayout.h) sizes the display for a font whose digits are
// narrower than the Japanese gothic faces of a Linux desktop; a result that
// wrapped onto the hidden second line would show only its tail, a plainly
// wrong number.  So the width is measured at start, with the font and the
// separators actually in use.
#pragma once

#include <QStringList>

#include "CalculatorOptions.h"
#include "Separators.h"

class QFontMetricsF;
class QPlainTextEdit;

namespace zumivo {

// Every text shape the display format can produce with these separators
// under the decimal selector's setting, with its digits as 0, sorted.
QStringList DisplayTextShapes(const Separators& separators, Decimals decimals = Decimals::Full);

// Every text shape the display format can produce under the decimal
// selector's setting (the fixed form with 1 to 18 integer digits and up to
// 14 decimals, or exactly the chosen decimals; the exponent form; negative
// values), each with its digits replaced by the widest digit of the box's
// font, so that no text of that shape is wider.  Written with separators.
QStringList WidestDisplayTexts(const QPlainTextEdit& box, const Separators& separators,
                               Decimals decimals = Decimals::Full);

// The width of the widest of those texts in a font: what a column of
// amounts (the tape panel's) needs to show every amount in full.
qreal WidestDisplayTextWidth(const QFontMetricsF& metrics, const Separators& separators,
                             Decimals decimals = Decimals::Full);

// The outer width the box needs for each of those texts to fit its one
// line, right-aligned, with the caret after it: the widest text plus the
// document margins, the caret and the frame.
int DisplayWidthNeeded(const QPlainTextEdit& box, const Separators& separators,
                       Decimals decimals = Decimals::Full);

}  // namespace zumivo
