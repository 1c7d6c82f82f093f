// The tape on paper: a narrow strip down the middle of the page, as a
// paper tape looks, the amounts right-aligned in one column with their marks
// and notes beside them, the date at the top, page numbers at the foot, and
// after each run its running total.  The print dialog, its preview and the
// PDF test all paint through PrintTape.
#pragma once

#include <QString>
#include <vector>

class QPrinter;

namespace zumivo {

struct PrintedLine {
  QString amount;
  QString mark;
  QString note;
};

struct PrintedRun {
  std::vector<PrintedLine> lines;
  QString total;  // the running total at the run's end, as the display shows it
  QString label;  // the divider after the run ("" for the live run)
};

void PrintTape(QPrinter& printer, const std::vector<PrintedRun>& runs, const QString& date);

}  // namespace zumivo
