#include "TapePrint.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <optional>

#include "TapeLineText.h"
#include "TapeRoles.h"

namespace zumivo {

namespace {

// A page's strips: their widths measured from what the tape holds, so that
// no amount is ever cut and no strip is wider than it needs.
struct Layout {
  QFont font, bold;
  std::optional<QFontMetricsF> metrics, boldMetrics;  // on the printer
  qreal rowHeight = 0, pad = 0;
  qreal amountWidth = 0, markWidth = 0, signWidth = 0, noteWidth = 0;
  qreal strip = 0, gutter = 0, firstLeft = 0;
  QRectF page;  // the printable area, in the painter's pixels
  int columns = 1, rowsPerColumn = 1, pages = 1;
  std::size_t RowsPerPage() const {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rowsPerColumn);
  }
  qreal StripLeft(int column) const { return firstLeft + column * (strip + gutter); }
  qreal RowsTop() const { return page.top() + 2 * rowHeight; }
};

// A note wider than this is cut short with an ellipsis (as in the panel);
// amounts never are.
constexpr int kNoteDigits = 24;

Layout LayOut(QPrinter& printer, const PrintedRows& rows) {
  Layout layout;
  layout.font = QFont();
  layout.font.setPointSizeF(10);
  layout.bold = layout.font;
  layout.bold.setBold(true);
  const QFontMetricsF& metrics = layout.metrics.emplace(layout.font, &printer);
  const QFontMetricsF& boldMetrics = layout.boldMetrics.emplace(layout.bold, &printer);
  layout.rowHeight = std::ceil(metrics.height() * 6 / 5);
  layout.pad = metrics.horizontalAdvance(u'0');
  for (const TapeMark mark : kTapeMarks)
    layout.markWidth =
        std::max(layout.markWidth, metrics.horizontalAdvance(tape::FromUtf8(MarkText(mark))));
  layout.markWidth = std::max(layout.markWidth, boldMetrics.horizontalAdvance(u'計'));
  layout.signWidth = metrics.horizontalAdvance(tape::FromUtf8(kCorrectedSign));
  const qreal noteCap = kNoteDigits * layout.pad;
  qreal divider = 0;
  // Amounts of one shape (the same text but for its digits) are no wider
  // than that shape written with the font's widest digit: each shape is
  // measured once, not each of a million amounts.
  QChar widestDigit = u'0';
  for (char16_t digit = u'1'; digit <= u'9'; ++digit)
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
      widestDigit = QChar(digit);
  QHash<QString, qreal> shapes;
  const auto amountWidth = [&](QString text) {
    for (QChar& c : text)
      if (c.isDigit()) c = widestDigit;
    auto shape = shapes.constFind(text);
    if (shape == shapes.constEnd()) shape = shapes.insert(text, metrics.horizontalAdvance(text));
    return *shape;
  };
  // One pass that keeps nothing: each row's texts are made, measured and
  // dropped.
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const PrintedRow row = rows.At(i);
    switch (row.kind) {
      case PrintedRow::Line:
        layout.amountWidth = std::max(layout.amountWidth, amountWidth(row.amount));
        if (!row.note.isEmpty() && layout.noteWidth < noteCap)
          layout.noteWidth =
              std::min(noteCap, std::max(layout.noteWidth, metrics.horizontalAdvance(row.note)));
        break;
      case PrintedRow::Total:
        layout.amountWidth =
            std::max(layout.amountWidth, boldMetrics.horizontalAdvance(row.amount));
        break;
      case PrintedRow::Divider:
        divider = std::min(noteCap, std::max(divider, metrics.horizontalAdvance(row.amount)));
        break;
    }
  }
  layout.amountWidth = std::ceil(layout.amountWidth);
  // pad | amount | pad | mark | pad/2 | sign | (pad | note) | pad
  qreal strip = 3.5 * layout.pad + layout.amountWidth + layout.markWidth + layout.signWidth +
                (layout.noteWidth > 0 ? layout.pad + layout.noteWidth : 0) + layout.pad;
  strip = std::max(strip, divider + 2 * layout.pad);

  // The painter's viewport: the printable area, from its own top left.
  layout.page = QRectF(printer.pageLayout().paintRectPixels(printer.resolution()));
  layout.page.moveTo(0, 0);
  layout.strip = std::ceil(std::min(strip, layout.page.width()));
  layout.gutter = 3 * layout.pad;
  layout.columns = std::max(
      1, static_cast<int>((layout.page.width() + layout.gutter) / (layout.strip + layout.gutter)));
  const qreal block = layout.columns * layout.strip + (layout.columns - 1) * layout.gutter;
  layout.firstLeft = layout.page.left() + (layout.page.width() - block) / 2;
  layout.rowsPerColumn = std::max(
      1, static_cast<int>((layout.page.height() - 4 * layout.rowHeight) / layout.rowHeight));
  const std::size_t perPage = layout.RowsPerPage();
  layout.pages = static_cast<int>(std::max<std::size_t>(1, (rows.Size() + perPage - 1) / perPage));
  return layout;
}

// The preview keeps every page it is given as a picture; a long tape is
// previewed by its first pages only, and each says so.
bool IsPreview(QPrinter& printer) {
  return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

void PaintRow(QPainter& painter, const Layout& layout, const PrintedRow& row, qreal left,
              qreal top) {
  const QFontMetricsF& metrics = *layout.metrics;
  const qreal baseline = top + (layout.rowHeight + metrics.ascent() - metrics.descent()) / 2;
  if (row.kind == PrintedRow::Divider) {
    const QString text =
        metrics.elidedText(row.amount, Qt::ElideRight, layout.strip - 2 * layout.pad);
    painter.drawText(QPointF(left + (layout.strip - metrics.horizontalAdvance(text)) / 2, baseline),
                     text);
    return;
  }
  const qreal amountRight = left + layout.pad + layout.amountWidth;
  const qreal markLeft = amountRight + layout.pad;
  if (row.kind == PrintedRow::Total) {
    painter.drawLine(QPointF(amountRight - layout.amountWidth, top), QPointF(amountRight, top));
    painter.setFont(layout.bold);
    painter.drawText(
        QPointF(amountRight - layout.boldMetrics->horizontalAdvance(row.amount), baseline),
        row.amount);
    painter.drawText(QPointF(markLeft, baseline), row.mark);
    painter.setFont(layout.font);
    return;
  }
  painter.drawText(QPointF(amountRight - metrics.horizontalAdvance(row.amount), baseline),
                   row.amount);
  painter.drawText(QPointF(markLeft, baseline), row.mark);
  const qreal signLeft = markLeft + layout.markWidth + layout.pad / 2;
  if (row.corrected) painter.drawText(QPointF(signLeft, baseline), tape::FromUtf8(kCorrectedSign));
  if (!row.note.isEmpty() && layout.noteWidth > 0)
    painter.drawText(QPointF(signLeft + layout.signWidth + layout.pad, baseline),
                     metrics.elidedText(row.note, Qt::ElideRight, layout.noteWidth));
}

}  // namespace

void PrintTape(QPrinter& printer, const PrintedRows& rows, const QString& date) {
  const Layout layout = LayOut(printer, rows);
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  painter.setFont(layout.font);
  const bool preview = IsPreview(printer);
  const int pages = preview ? std::min(layout.pages, kPreviewPages) : layout.pages;
  const QRectF& page = layout.page;
  const qreal rowHeight = layout.rowHeight;
  const std::size_t perPage = layout.RowsPerPage();
  // Lines half a point wide: a pixel of the printer (1/1200 inch) is lost
  // in the preview's smaller pictures.
  const qreal halfPoint = printer.resolution() / 144.0;
  const QPen ink(Qt::black, halfPoint), border(Qt::lightGray, halfPoint);
  for (int p = 0; p < pages; ++p) {
    if (p > 0) printer.newPage();
    painter.setPen(ink);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), rowHeight), Qt::AlignCenter,
                     date);
    if (pages < layout.pages)
      painter.drawText(QRectF(page.left(), page.top() + rowHeight, page.width(), rowHeight),
                       Qt::AlignCenter,
                       QStringLiteral("プレビューは最初の%1ページです（全%"
                                      "2ページ）。印刷するとすべてのページが印刷されます。")
                           .arg(pages)
                           .arg(layout.pages));
    const std::size_t first = static_cast<std::size_t>(p) * perPage;
    for (int column = 0; column < layout.columns; ++column) {
      const std::size_t top = first + static_cast<std::size_t>(column) * layout.rowsPerColumn;
      if (top >= rows.Size()) break;
      const std::size_t end =
          std::min(rows.Size(), top + static_cast<std::size_t>(layout.rowsPerColumn));
      const qreal left = layout.StripLeft(column);
      const qreal stripTop = layout.RowsTop() - rowHeight / 2;
      const qreal stripBottom = layout.RowsTop() + (end - top) * rowHeight + rowHeight / 2;
      painter.setPen(border);
      painter.drawLine(QPointF(left, stripTop), QPointF(left, stripBottom));
      painter.drawLine(QPointF(left + layout.strip, stripTop),
                       QPointF(left + layout.strip, stripBottom));
      painter.setPen(ink);
      qreal y = layout.RowsTop();
      for (std::size_t i = top; i < end; ++i, y += rowHeight)
        PaintRow(painter, layout, rows.At(i), left, y);
    }
    painter.drawText(QRectF(page.left(), page.bottom() - rowHeight, page.width(), rowHeight),
                     Qt::AlignCenter, QStringLiteral("%1 / %2").arg(p + 1).arg(layout.pages));
  }
}

QList<QRectF> PrintedStrips(QPrinter& printer, const PrintedRows& rows) {
  const Layout layout = LayOut(printer, rows);
  const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
  const qreal toPoints = 72.0 / printer.resolution();
  QList<QRectF> strips;
  for (int column = 0; column < layout.columns; ++column)
    strips << QRectF(paint.left() + layout.StripLeft(column) * toPoints,
                     paint.top() + layout.RowsTop() * toPoints, layout.strip * toPoints,
                     layout.rowsPerColumn * layout.rowHeight * toPoints);
  return strips;
}

QString DefaultPrintFileName(QDate day) {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("zumivo-tape-%1.pdf").arg(day.toString(Qt::ISODate)));
}

// A file name ending in .pdf makes the printer a PDF file; the format is
// put back, and the name stays for the dialog to offer.
void OfferPrintFile(QPrinter& printer, QDate day) {
  const QPrinter::OutputFormat format = printer.outputFormat();
  printer.setOutputFileName(DefaultPrintFileName(day));
  printer.setOutputFormat(format);
}

}  // namespace zumivo
