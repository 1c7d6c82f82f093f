#include "TapePanel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "TapeModel.h"

namespace zumivo {
namespace {

constexpr int kPadding = 4;  // px on either side of a column's text

}  // namespace

TapePanel::TapePanel(QWidget* parent) : QAbstractItemView(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTabKeyNavigation(false);
}

int TapePanel::Rows() const {
  return model() ? model()->rowCount() : 0;
}

int TapePanel::RowHeight() const {
  return fontMetrics().height() + 2;
}

int TapePanel::MarkWidth() const {
  // The widest mark the tape prints, so that every mark starts in one place.
  const QFontMetrics metrics = fontMetrics();
  int widest = 0;
  for (const char* mark : {"+", "-", "×", "÷", "=", "◇", "*", "C", "P", "!"}) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(mark)));
  }
  return widest + 2 * kPadding;
}

int TapePanel::NoteWidth() const {
  if (!historyNotes_ && !(live_ && live_->HasNotes())) return 0;
  return viewport()->width() / 3;
}

int TapePanel::NoteLeft() const {
  return viewport()->width() - NoteWidth();
}

int TapePanel::MarkLeft() const {
  return NoteLeft() - MarkWidth();
}

int TapePanel::AmountRight() const {
  return MarkLeft() - kPadding;
}

int TapePanel::CurrentRow() const {
  const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
  if (!current.isValid() || !selectionModel()->isSelected(current)) return -1;
  return current.row();
}

int TapePanel::LineOfRow(int row) const {
  if (row < 0 || !live_) return -1;
  const int line = row - (Rows() - live_->rowCount());
  return line >= 0 ? line : -1;
}

int TapePanel::verticalOffset() const {
  return verticalScrollBar()->value();
}

QRect TapePanel::visualRect(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return {0, index.row() * RowHeight() - verticalOffset(), viewport()->width(), RowHeight()};
}

void TapePanel::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  const int top = index.row() * RowHeight();
  QScrollBar* bar = verticalScrollBar();
  if (top < bar->value()) {
    bar->setValue(top);
  } else if (top + RowHeight() > bar->value() + viewport()->height()) {
    bar->setValue(top + RowHeight() - viewport()->height());
  }
}

QModelIndex TapePanel::indexAt(const QPoint& point) const {
  if (!model()) return {};
  const int row = (point.y() + verticalOffset()) / RowHeight();
  if (point.y() < 0 || row >= Rows()) return {};
  return model()->index(row, 0);
}

QModelIndex TapePanel::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = Rows();
  if (rows == 0) return {};
  const int page = std::max(1, viewport()->height() / RowHeight());
  const int current = currentIndex().isValid() ? currentIndex().row() : rows - 1;
  int row = current;
  switch (action) {
    case MoveUp:
    case MovePrevious: row = current - 1; break;
    case MoveDown:
    case MoveNext: row = current + 1; break;
    case MovePageUp: row = current - page; break;
    case MovePageDown: row = current + page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    default: break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), 0);
}

void TapePanel::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const QModelIndex at = indexAt(rect.center());
  if (at.isValid()) selectionModel()->select(at, flags | QItemSelectionModel::Rows);
}

QRegion TapePanel::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    const int top = range.top() * RowHeight() - verticalOffset();
    region += QRect(0, top, viewport()->width(), (range.bottom() - range.top() + 1) * RowHeight());
  }
  return region;
}

void TapePanel::updateGeometries() {
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(RowHeight());
  bar->setPageStep(viewport()->height());
  bar->setRange(0, std::max(0, Rows() * RowHeight() - viewport()->height()));
  QAbstractItemView::updateGeometries();
}

// Decided before the range grows, while the scroll bar still shows where
// the user was.
void TapePanel::rowsInserted(const QModelIndex& parent, int start, int end) {
  const QScrollBar* bar = verticalScrollBar();
  const bool follow = bar->value() >= bar->maximum();
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  if (follow) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
}

void TapePanel::paintEvent(QPaintEvent* event) {
  if (!model()) return;
  const QAbstractItemModel& tape = *model();
  const auto text = [&tape](int row, int column) {
    return tape.index(row, column).data(Qt::DisplayRole).toString();
  };
  QPainter painter(viewport());
  const int height = RowHeight();
  const int first = std::max(0, (event->rect().top() + verticalOffset()) / height);
  const int last = std::min(Rows() - 1, (event->rect().bottom() + verticalOffset()) / height);
  const int amountRight = AmountRight(), markLeft = MarkLeft(), noteLeft = NoteLeft();
  const int noteWidth = NoteWidth();
  const QPalette& colours = palette();
  const QFontMetrics metrics = fontMetrics();
  const int selected = CurrentRow();
  for (int row = first; row <= last; ++row) {
    const QRect line(0, row * height - verticalOffset(), viewport()->width(), height);
    QColor ink = colours.color(QPalette::Text);
    if (row == selected) {
      painter.fillRect(line, colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                           QPalette::Highlight));
      ink = colours.color(QPalette::HighlightedText);
    } else if (const int live = LineOfRow(row); live >= 0 && live_->Corrected(live)) {
      // A corrected amount stands out; its tooltip shows the original.
      ink = colours.color(QPalette::Link);
    }
    painter.setPen(ink);
    const QString amount = metrics.elidedText(text(row, TapeModel::AmountColumn), Qt::ElideLeft,
                                              amountRight - kPadding);
    painter.drawText(QRect(kPadding, line.top(), amountRight - kPadding, height),
                     Qt::AlignRight | Qt::AlignVCenter, amount);
    painter.drawText(QRect(markLeft + kPadding, line.top(), MarkWidth() - kPadding, height),
                     Qt::AlignLeft | Qt::AlignVCenter, text(row, TapeModel::MarkColumn));
    if (noteWidth > 0) {
      const QString note = metrics.elidedText(text(row, TapeModel::NoteColumn), Qt::ElideRight,
                                              noteWidth - kPadding);
      painter.drawText(QRect(noteLeft, line.top(), noteWidth - kPadding, height),
                       Qt::AlignLeft | Qt::AlignVCenter, note);
    }
  }
}

void TapePanel::keyPressEvent(QKeyEvent* event) {
  const int row = CurrentRow();
  switch (event->key()) {
    case Qt::Key_Escape: emit Left(); return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (LineOfRow(row) >= 0) emit CorrectAsked(LineOfRow(row));
      return;
    case Qt::Key_Delete:
      if (LineOfRow(row) >= 0) emit DeleteAsked(LineOfRow(row));
      return;
    default: break;
  }
  QAbstractItemView::keyPressEvent(event);
}

void TapePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (!at.isValid()) return;
  selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  if (LineOfRow(at.row()) >= 0) emit CorrectAsked(LineOfRow(at.row()));
}

void TapePanel::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex at = indexAt(event->pos());
  if (at.isValid()) selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  if (contextMenu_) contextMenu_->exec(event->globalPos());
}

}  // namespace zumivo

namespace zumivo {

// Coming in with the keyboard, the newest line is selected, ready for the
// arrows and F2.
void TapePanel::focusInEvent(QFocusEvent* event) {
  QAbstractItemView::focusInEvent(event);
  if (CurrentRow() < 0 && Rows() > 0) {
    const QModelIndex last = model()->index(Rows() - 1, 0);
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    scrollTo(last);
  }
}

}  // namespace zumivo
