#include "TapePrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "TapeLineText.h"

namespace zumivo {

namespace {

// What a printed page holds, one row each.
struct Row {
  enum Kind { Line, Total, Divider } kind;
  QString amount, mark, note;
};

std::vector<Row> RowsOf(const std::vector<PrintedRun>& runs) {
  std::vector<Row> rows;
  for (const PrintedRun& run : runs) {
    for (const PrintedLine& line : run.lines)
      rows.push_back({Row::Line, line.amount, line.mark, line.note});
    rows.push_back({Row::Total, run.total, QStringLiteral("計"), {}});
    if (!run.label.isEmpty()) rows.push_back({Row::Divider, run.label, {}, {}});
  }
  return rows;
}

}  // namespace

void PrintTape(QPrinter& printer, const std::vector<PrintedRun>& runs, const QString& date) {
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const QRect page = painter.viewport();
  QFont font = painter.font();
  font.setPointSizeF(10);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int rowHeight = metrics.height() * 6 / 5;
  // The strip: 8 cm of paper, centred; amounts end at its 55 %.
  const int strip = std::min(page.width(), static_cast<int>(printer.resolution() * 8 / 2.54));
  const int left = page.left() + (page.width() - strip) / 2;
  const int amountEnd = left + strip * 55 / 100;
  const int gap = metrics.horizontalAdvance(u'0');
  const int rowsPerPage = std::max(1, (page.height() - 4 * rowHeight) / rowHeight);
  const std::vector<Row> rows = RowsOf(runs);
  const int pages =
      std::max<int>(1, (static_cast<int>(rows.size()) + rowsPerPage - 1) / rowsPerPage);

  for (int p = 0; p < pages; ++p) {
    if (p > 0) printer.newPage();
    painter.setPen(Qt::lightGray);
    painter.drawLine(left, page.top(), left, page.bottom());
    painter.drawLine(left + strip, page.top(), left + strip, page.bottom());
    painter.setPen(Qt::black);
    painter.drawText(QRect(left, page.top(), strip, rowHeight), Qt::AlignCenter, date);
    int y = page.top() + 2 * rowHeight;
    const std::size_t first = static_cast<std::size_t>(p) * rowsPerPage;
    for (std::size_t i = first; i < rows.size() && i < first + rowsPerPage; ++i, y += rowHeight) {
      const Row& row = rows[i];
      if (row.kind == Row::Divider) {
        painter.drawText(QRect(left, y, strip, rowHeight), Qt::AlignCenter,
                         QString::fromStdString(TapeDividerText(row.amount.toStdString())));
        continue;
      }
      if (row.kind == Row::Total) {
        painter.drawLine(amountEnd - strip / 3, y, amountEnd, y);
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
      }
      painter.drawText(QRect(left, y, amountEnd - left, rowHeight),
                       Qt::AlignRight | Qt::AlignVCenter, row.amount);
      painter.drawText(QRect(amountEnd + gap, y, 3 * gap, rowHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, row.mark);
      painter.setFont(font);
      painter.drawText(
          QRect(amountEnd + 4 * gap, y, left + strip - amountEnd - 4 * gap, rowHeight),
          Qt::AlignLeft | Qt::AlignVCenter,
          metrics.elidedText(row.note, Qt::ElideRight, left + strip - amountEnd - 4 * gap));
    }
    painter.drawText(QRect(left, page.bottom() - rowHeight, strip, rowHeight), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(p + 1).arg(pages));
  }
}

}  // namespace zumivo
