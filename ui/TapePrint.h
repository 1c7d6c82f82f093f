// The tape on paper: strips as a paper tape looks, side by side in as many
// columns as the page holds, the amounts right-aligned with their marks (a
// corrected line's sign after its mark, as in the panel) and notes beside
// them, after each run its running total (計), the date at the top and page
// numbers at the foot.  The print dialog, its preview and the PDF test all
// paint through PrintTape.
//
// The rows are read one at a time as each page is painted, never copied
// whole: a tape of a million lines costs the memory of a page.
#pragma once

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>
#include <cstddef>

class QPrinter;

namespace zumivo {

struct PrintedRow {
  enum Kind { Line, Total, Divider } kind = Line;
  QString amount;  // a line's amount, a run's running total, a divider's text
  QString mark;
  bool corrected = false;
  QString note;
};

// What is printed, row by row: lines, each run's total, the dividers.
class PrintedRows {
 public:
  virtual ~PrintedRows() = default;
  virtual std::size_t Size() const = 0;
  virtual PrintedRow At(std::size_t row) const = 0;
};

// The preview shows at most this many pages, each held as a picture until
// the preview closes; printing prints them all.
inline constexpr int kPreviewPages = 20;

void PrintTape(QPrinter& printer, const PrintedRows& rows, const QString& date);

// Where the strips of each column lie on a page, in points from the page's
// top left corner (as PDF readers give a word's box).
QList<QRectF> PrintedStrips(QPrinter& printer, const PrintedRows& rows);

// The file a tape is printed to by default: zumivo-tape-YYYY-MM-DD.pdf in
// the user's documents folder.
QString DefaultPrintFileName(QDate day);
// Offers that file in the print dialog, the printer chosen staying the
// system's default.
void OfferPrintFile(QPrinter& printer, QDate day);

}  // namespace zumivo
