// The tape panel under the display: every line in rows of one height, the
// amounts ending in one column, the marks in a column of their own and the
// notes beside them.  It follows the newest line unless the user has
// scrolled up to read, at any length: rows are laid out by arithmetic, so a
// new line costs the same on a million-line tape as on an empty one, and
// the panel keeps nothing per line.  Every change of the model repaints the
// rows it changed, worked out by arithmetic too (a correction near the start
// of a million lines costs no more than one near the end).
//
// Every amount shows in full: the amounts' column is as wide as the widest
// amount the decimal selector's setting can print in the panel's font,
// measured once per setting and font; the notes take what is left and are cut
// at their end (the tooltip and a screen reader have them whole).  Each
// earlier run's divider heads its lines, across the whole row.  A corrected
// line's amount is drawn in the link colour with the sign 訂 after its mark.
//
// It joins the Tab cycle while shown (the window decides); in it the arrows,
// Page Up/Down, Home and End move the selection, F2 and Enter ask to correct
// the selected line, Delete to delete it, and Escape hands the keyboard back
// to the display.  A screen reader sees it as a table (TapeAccessible.h).
#pragma once

#include <QAbstractItemView>

#include "CalculatorOptions.h"

class QMenu;

namespace zumivo {

class TapeModel;

class TapePanel final : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit TapePanel(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  // The menu the panel shows on a right click.
  void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
  // The selected row, -1 when none.
  int CurrentRow() const;
  // The live tape, shown below the earlier runs (whose rows come first in
  // the panel's model).  Its lines are the ones the user can correct, and
  // its decimal setting and separators are the ones the amounts' column is
  // measured for.
  void SetLiveTape(const TapeModel* live);
  const TapeModel* LiveTape() const { return live_; }
  // Whether the earlier runs hold notes, so that the note column shows.
  void SetHistoryNotes(bool notes);
  // The live tape's line that a row of the panel shows; -1 for a row of an
  // earlier run.
  int LineOfRow(int row) const;
  // The selected live line, or -1.
  int CurrentLine() const { return LineOfRow(CurrentRow()); }

  int RowHeight() const;
  // Where the columns are, in viewport coordinates: the amounts end at
  // AmountRight(), the marks start at MarkLeft() and the notes at NoteLeft().
  int AmountRight() const;
  int MarkLeft() const;
  int NoteLeft() const;
  // Whether the note column shows (some line, live or earlier, has a note).
  bool NotesShown() const;
  // The width of the widest amount the decimal setting can print.
  int AmountWidth() const;
  // The narrowest the panel can be with every amount and mark in full: its
  // frame, the scroll bar and the two columns.
  int MinimumWidthForAmounts() const;

  // What a row shows, as テープをコピー writes it: amount, tab, mark, and a
  // tab and the note when there is one; a divider alone.
  QString RowText(int row) const;
  // The rows in view, in that form, top first.
  QStringList RowsInView() const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;

 signals:
  // Ask for a line of the live tape.
  void CorrectAsked(int line);
  void DeleteAsked(int line);
  void Left();  // Escape: back to the display

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = {}) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int Rows() const;
  // The rows from first on changed: repaint those in view, and the layout
  // of every row when the note column came or went.
  void RepaintFrom(int first, int last = -1);
  void RowsGone(int first);
  // The scroll bar's range for the rows, and its value (within the range).
  void PlaceScrollBar(int value);
  // What depends on the font (the rows, the marks) and on the font and the
  // decimal setting (the amounts) alone, measured when first needed after
  // either changed.
  void MeasureFont() const;
  void MeasureAmounts() const;
  int MarkWidth() const;

  QMenu* contextMenu_ = nullptr;
  const TapeModel* live_ = nullptr;
  bool historyNotes_ = false;
  bool paintedNotes_ = false;  // the layout of the last paint
  // Measured (Measure): -1 until then.
  mutable int rowHeight_ = -1, widestMark_ = -1, markWidth_ = -1, amountWidth_ = -1;
  mutable Decimals measuredDecimals_ = Decimals::Full;
};

}  // namespace zumivo
