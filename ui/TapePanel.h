// The tape panel under the display: every line in rows of one height, the
// amounts ending in one column, the marks in a column of their own and the
// notes beside them.  It follows the newest line unless the user has
// scrolled up to read, at any length: rows are laid out by arithmetic, so a
// new line costs the same on a million-line tape as on an empty one, and
// the panel keeps nothing per line.
//
// It joins the Tab cycle while shown (the window decides); in it the arrows,
// Page Up/Down, Home and End move the selection, F2 and Enter ask to correct
// the selected line, Delete to delete it, and Escape hands the keyboard back
// to the display.
#pragma once

#include <QAbstractItemView>

class QMenu;

namespace zumivo {

class TapeModel;

class TapePanel final : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit TapePanel(QWidget* parent = nullptr);

  // The menu the panel shows on a right click.
  void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
  // The selected row, -1 when none.
  int CurrentRow() const;
  // The live tape, shown below the earlier runs (whose rows come first in
  // the panel's model).  Its lines are the ones the user can correct.
  void SetLiveTape(const TapeModel* live) { live_ = live; }
  const TapeModel* LiveTape() const { return live_; }
  // Whether the earlier runs hold notes, so that the note column shows.
  void SetHistoryNotes(bool notes) { historyNotes_ = notes; }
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

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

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
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int Rows() const;
  int MarkWidth() const;
  int NoteWidth() const;

  QMenu* contextMenu_ = nullptr;
  const TapeModel* live_ = nullptr;
  bool historyNotes_ = false;
};

}  // namespace zumivo
