#include "TapePanel.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <limits>

#include "DisplayWidth.h"
#include "TapeAccessible.h"
#include "TapeLineText.h"
#include "TapeModel.h"
#include "TapeRoles.h"

namespace zumivo {
namespace {

constexpr int kPadding = 4;  // px on either side of a column's text

// The scroll bar repaints only when its look changes: a line added to a
// long tape moves its handle by less than a pixel, and a scroll bar's paint
// costs more than the new row's.
class TapeScrollBar final : public QScrollBar {
 public:
  TapeScrollBar() : QScrollBar(Qt::Vertical) {}
  // Sets the range and the value, repainting only if the handle moved.
  void Place(int maximum, int value, int step, int page) {
    if (maximum == this->maximum() && value == this->value() && step == singleStep() &&
        page == pageStep())
      return;
    const bool wasEnabled = isEnabled();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setSingleStep(step);
    setPageStep(page);
    setRange(0, maximum);
    setValue(value);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const QRect handle = Handle();
    if (handle != handle_ || isEnabled() != wasEnabled) update();
    handle_ = handle;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollBar::resizeEvent(event);
    handle_ = Handle();
  }
  // Moved otherwise (the user, scrollTo), the bar repaints as always.
  void sliderChange(SliderChange change) override {
    QScrollBar::sliderChange(change);
    if (!testAttribute(Qt::WA_UpdatesDisabled)) handle_ = Handle();
  }

 private:
  QRect handle_;  // where the handle was last painted
  QRect Handle() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  }
};

}  // namespace

TapePanel::TapePanel(QWidget* parent) : QAbstractItemView(parent) {
  setVerticalScrollBar(new TapeScrollBar);
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTabKeyNavigation(false);
  // The panel paints every pixel of what it repaints itself: Qt then moves
  // the rows already painted when the panel scrolls, and a new line costs
  // the painting of one row.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  InstallTapeAccessibility();
}

// The view's own handling repaints by a rectangle per row in the range
// (a million for a correction at the start) or not at all (rows removed);
// these repaint by arithmetic.
void TapePanel::setModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
  QAbstractItemView::setModel(model);
  if (!model) return;
  connect(model, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int) { RowsGone(first); });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
    updateGeometries();
    viewport()->update();
  });
}

void TapePanel::SetLiveTape(const TapeModel* live) {
  live_ = live;
  amountWidth_ = -1;
}

void TapePanel::SetHistoryNotes(bool notes) {
  if (notes == historyNotes_) return;
  historyNotes_ = notes;
  viewport()->update();
}

int TapePanel::Rows() const {
  return model() ? model()->rowCount() : 0;
}

void TapePanel::MeasureFont() const {
  const QFontMetricsF metrics(font(), this);
  rowHeight_ = fontMetrics().height() + 2;
  qreal widest = 0;
  for (const TapeMark mark : kTapeMarks)
    widest = std::max(widest, metrics.horizontalAdvance(tape::FromUtf8(MarkText(mark))));
  widestMark_ = static_cast<int>(std::ceil(widest));
  const qreal sign = metrics.horizontalAdvance(tape::FromUtf8(kCorrectedSign));
  markWidth_ = widestMark_ + kPadding + static_cast<int>(std::ceil(sign)) + 2 * kPadding;
}

// The widest number text the setting can print (as the display's width is
// measured), and the failures as the box words them.
void TapePanel::MeasureAmounts() const {
  const QFontMetricsF metrics(font(), this);
  measuredDecimals_ = live_ ? live_->GetDecimals() : Decimals::Full;
  const Separators separators = live_ ? live_->NumberSeparators() : Separators();
  qreal amount = WidestDisplayTextWidth(metrics, separators, measuredDecimals_);
  for (const TapeMark mark : kTapeMarks)
    if (IsFailure(mark))
      amount = std::max(amount, metrics.horizontalAdvance(tape::FromUtf8(FailureText(mark))));
  amountWidth_ = static_cast<int>(std::ceil(amount)) + 1;
}

int TapePanel::RowHeight() const {
  if (rowHeight_ < 0) MeasureFont();
  return rowHeight_;
}

int TapePanel::MarkWidth() const {
  if (markWidth_ < 0) MeasureFont();
  return markWidth_;
}

int TapePanel::AmountWidth() const {
  if (amountWidth_ < 0 || (live_ && live_->GetDecimals() != measuredDecimals_)) MeasureAmounts();
  return amountWidth_;
}

int TapePanel::MinimumWidthForAmounts() const {
  return 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + kPadding + AmountWidth() +
         kPadding + MarkWidth();
}

bool TapePanel::NotesShown() const {
  return historyNotes_ || (live_ && live_->HasNotes());
}

// With notes, the amounts keep the column their widest needs and the notes
// take the rest; without, the amounts end beside the marks at the right.
int TapePanel::NoteLeft() const {
  if (!NotesShown()) return viewport()->width();
  return kPadding + AmountWidth() + kPadding + MarkWidth();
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

QString TapePanel::RowText(int row) const {
  const QAbstractItemModel& tape = *model();
  const auto text = [&](int column) { return tape.index(row, column).data().toString(); };
  if (tape.index(row, 0).data(tape::DividerRole).toBool()) return text(tape::AmountColumn);
  QString shown = text(tape::AmountColumn) + u'\t' + text(tape::MarkColumn);
  if (const QString note = text(tape::NoteColumn); !note.isEmpty()) shown += u'\t' + note;
  return shown;
}

QStringList TapePanel::RowsInView() const {
  QStringList rows;
  if (!model()) return rows;
  const int height = RowHeight();
  const int first = verticalOffset() / height;
  const int last = std::min(Rows() - 1, (verticalOffset() + viewport()->height() - 1) / height);
  for (int row = first; row <= last; ++row) rows << RowText(row);
  return rows;
}

int TapePanel::verticalOffset() const {
  return verticalScrollBar()->value();
}

QRect TapePanel::visualRect(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return {0, index.row() * RowHeight() - verticalOffset(), viewport()->width(), RowHeight()};
}

void TapePanel::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int top = index.row() * RowHeight();
  QScrollBar* bar = verticalScrollBar();
  if (top < bar->value() || hint == PositionAtTop) {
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

// Not the view's own: it would lay out editors (there are none) and ask the
// model for more rows on a timer after every line (the models hold them all).
void TapePanel::updateGeometries() {
  PlaceScrollBar(verticalScrollBar()->value());
}

void TapePanel::PlaceScrollBar(int value) {
  const int maximum = std::max(0, Rows() * RowHeight() - viewport()->height());
  static_cast<TapeScrollBar*>(verticalScrollBar())
      ->Place(maximum, std::clamp(value, 0, maximum), RowHeight(), viewport()->height());
}

// The rows already painted move with the scroll (QAbstractItemView leaves
// this to its subclasses, and a scroll area repaints everything).
void TapePanel::scrollContentsBy(int dx, int dy) {
  viewport()->scroll(dx, dy);
}

void TapePanel::RepaintFrom(int first, int last) {
  if (!isVisible()) return;
  if (NotesShown() != paintedNotes_ ||
      (live_ && amountWidth_ >= 0 && live_->GetDecimals() != measuredDecimals_)) {
    viewport()->update();
    return;
  }
  const int height = RowHeight();
  const int top = std::max(0, first * height - verticalOffset());
  const int bottom = last < 0
                         ? viewport()->height()
                         : std::min(viewport()->height(), (last + 1) * height - verticalOffset());
  if (bottom > top) viewport()->update(0, top, viewport()->width(), bottom - top);
}

// Decided before the range grows, while the scroll bar still shows where
// the user was.  Rows inserted above others (an opened file's runs, the kept
// tape's older runs read after its newer ones) move those down: they
// repaint too, and the rows the user was reading stay where they were.
void TapePanel::rowsInserted(const QModelIndex& parent, int start, int end) {
  const QScrollBar* bar = verticalScrollBar();
  const bool follow = bar->value() >= bar->maximum();
  int value = bar->value();
  if (start * RowHeight() <= value) value += (end - start + 1) * RowHeight();
  QAbstractItemView::rowsInserted(parent, start, end);
  PlaceScrollBar(follow ? std::numeric_limits<int>::max() : value);
  RepaintFrom(start);
  TapeRowsInserted(*this, start, end);
}

void TapePanel::RowsGone(int first) {
  updateGeometries();
  RepaintFrom(first);
  TapeRowsChanged(*this);
}

void TapePanel::reset() {
  QAbstractItemView::reset();
  updateGeometries();
  viewport()->update();
  TapeRowsChanged(*this);
}

void TapePanel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>&) {
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  RepaintFrom(topLeft.row(), bottomRight.row());
}

void TapePanel::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  if (current.isValid() && hasFocus()) TapeCurrentChanged(*this, current.row());
}

void TapePanel::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  TapeSelectionChanged(*this, selected, deselected);
}

void TapePanel::paintEvent(QPaintEvent* event) {
  if (!model()) return;
  const QAbstractItemModel& tape = *model();
  const auto cell = [&tape](int row, int column) { return tape.index(row, column); };
  QPainter painter(viewport());
  painter.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
  const int height = RowHeight();
  const int first = std::max(0, (event->rect().top() + verticalOffset()) / height);
  const int last = std::min(Rows() - 1, (event->rect().bottom() + verticalOffset()) / height);
  paintedNotes_ = NotesShown();
  const int width = viewport()->width();
  const int amountRight = AmountRight(), markLeft = MarkLeft(), noteLeft = NoteLeft();
  MarkWidth();  // widestMark_ measured
  const int noteWidth = width - kPadding - noteLeft;
  const QPalette& colours = palette();
  const QFontMetrics metrics = fontMetrics();
  const int selected = CurrentRow();
  for (int row = first; row <= last; ++row) {
    const QRect line(0, row * height - verticalOffset(), width, height);
    const QModelIndex amount = cell(row, tape::AmountColumn);
    QColor ink = colours.color(QPalette::Text);
    const bool corrected = amount.data(tape::CorrectedRole).toBool();
    if (row == selected) {
      painter.fillRect(line, colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                           QPalette::Highlight));
      ink = colours.color(QPalette::HighlightedText);
    } else if (corrected) {
      // A corrected amount stands out; its tooltip shows the original.
      ink = colours.color(QPalette::Link);
    }
    painter.setPen(ink);
    if (amount.data(tape::DividerRole).toBool()) {
      // Across the row; cut, if ever, at its end: its start says what it is.
      const QRect across = line.adjusted(kPadding, 0, -kPadding, 0);
      painter.drawText(
          across, Qt::AlignHCenter | Qt::AlignVCenter,
          metrics.elidedText(amount.data().toString(), Qt::ElideRight, across.width()));
      continue;
    }
    // Never cut: the column is as wide as the widest amount.
    painter.drawText(QRect(kPadding, line.top(), amountRight - kPadding, height),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                     amount.data().toString());
    painter.drawText(QRect(markLeft + kPadding, line.top(), widestMark_, height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     cell(row, tape::MarkColumn).data().toString());
    if (corrected)
      painter.drawText(QRect(markLeft + 2 * kPadding + widestMark_, line.top(),
                             MarkWidth() - widestMark_ - 3 * kPadding, height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                       tape::FromUtf8(kCorrectedSign));
    if (paintedNotes_ && noteWidth > 0) {
      const QString note = metrics.elidedText(cell(row, tape::NoteColumn).data().toString(),
                                              Qt::ElideRight, noteWidth);
      painter.drawText(QRect(noteLeft, line.top(), noteWidth, height),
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

// Coming in with the keyboard, the newest line is selected, ready for the
// arrows and F2.
void TapePanel::focusInEvent(QFocusEvent* event) {
  QAbstractItemView::focusInEvent(event);
  if (CurrentRow() < 0 && Rows() > 0) {
    const QModelIndex last = model()->index(Rows() - 1, 0);
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    scrollTo(last);
  } else if (CurrentRow() >= 0) {
    TapeCurrentChanged(*this, CurrentRow());
  }
}

void TapePanel::changeEvent(QEvent* event) {
  QAbstractItemView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    rowHeight_ = markWidth_ = amountWidth_ = -1;
    updateGeometries();
    viewport()->update();
  }
}

}  // namespace zumivo
