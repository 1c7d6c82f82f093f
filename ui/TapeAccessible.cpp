/*
 * Presents the tape panel to assistive technology as a table of four cells per model row.
 * TapeFactory answers Qt's query for a panel with a TapeTable, which makes TapeCells on demand and
 * keeps their ids by child index. A cell stores only its row and column and reads texts and states
 * from the model at each call, so the cells must be dropped whenever rows move. The Tape...
 * functions at the end pass the panel's changes on by dropping cells or sending events, and do
 * nothing while accessibility is inactive.
 */
#include "TapeAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelection>
#include <QPointer>
#include <QScrollBar>

#include "TapeLineText.h"
#include "TapePanel.h"
#include "TapeRoles.h"

namespace zumivo {
namespace {

// The accessible table's columns: the model's three and the corrected state.
enum AccessibleColumn { AmountCell, MarkCell, NoteCell, StateCell, CellColumns };

// StateCell falls to the default, and so would a column outside the enum.
QString ColumnName(int column) {
  switch (column) {
    case AmountCell: return QStringLiteral("金額");
    case MarkCell: return QStringLiteral("記号");
    case NoteCell: return QStringLiteral("メモ");
    default: return QStringLiteral("訂正");
  }
}

// A mark in words, as a reader would say the key: "+" alone is read as a
// symbol, "◇" not at all.
QString MarkMeaning(const QString& mark) {
  static const QHash<QString, QString> meanings = {
      {QStringLiteral("+"), QStringLiteral("加算")},
      {QStringLiteral("-"), QStringLiteral("減算")},
      {QStringLiteral("×"), QStringLiteral("乗算")},
      {QStringLiteral("÷"), QStringLiteral("除算")},
      {QStringLiteral("="), QStringLiteral("イコール")},
      {QStringLiteral("◇"), QStringLiteral("合計")},
      {QStringLiteral("*"), QStringLiteral("合計クリア")},
      {QStringLiteral("C"), QStringLiteral("クリア")},
      {QStringLiteral("P"), QStringLiteral("貼り付け")},
      {QStringLiteral("!"), QStringLiteral("エラー")},
  };
  // A mark not in the table gives an empty string, so the name of its cell is the mark and a
  // space.
  return meanings.value(mark);
}

class TapeTable;

class TapeCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TapeCell(TapePanel* panel, int row, int column) : panel_(panel), row_(row), column_(column) {}

  // A client may still hold a cell after its row or the panel has gone. The methods that read the
  // model ask this first and then answer with an empty value.
  bool isValid() const override {
    return panel_ && panel_->model() && row_ < panel_->model()->rowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return panel_ ? panel_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(panel_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::Cell; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const QModelIndex amount = panel_->model()->index(row_, tape::AmountColumn);
    // The description is the bare mark, the name the mark with its meaning: "+" against "+ 加算".
    if (t == QAccessible::Description && column_ == MarkCell)
      return panel_->model()->index(row_, tape::MarkColumn).data().toString();
    if (t != QAccessible::Name) return {};
    const bool divider = amount.data(tape::DividerRole).toBool();
    switch (column_) {
      case AmountCell: return amount.data().toString();
      case MarkCell: {
        if (divider) return {};
        const QString mark = panel_->model()->index(row_, tape::MarkColumn).data().toString();
        return mark + u' ' + MarkMeaning(mark);
      }
      case NoteCell: return panel_->model()->index(row_, tape::NoteColumn).data().toString();
      default:
        // Empty for a line that was not corrected; otherwise the corrected words, "、" and a text
        // made from the original amount.
        if (!amount.data(tape::CorrectedRole).toBool()) return {};
        return tape::FromUtf8(kCorrectedWords) + QStringLiteral("、") +
               tape::FromUtf8(CorrectedFromText(
                   amount.data(tape::OriginalAmountRole).toString().toStdString()));
    }
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect row = panel_->visualRect(panel_->model()->index(row_, 0));
    const int width = panel_->viewport()->width();
    // Cell n spans edges[n] to edges[n + 1]. With MarkLeft 200, NoteLeft 240 and a width of 400
    // the cells are 200, 40, 160 and 0 wide: the state has no place on screen, so the width stands
    // twice. The max() below keeps a viewport narrower than NoteLeft from giving a negative width.
    const int edges[] = {0, panel_->MarkLeft(), panel_->NoteLeft(), width, width};
    const QRect cell(edges[column_], row.top(), std::max(0, edges[column_ + 1] - edges[column_]),
                     row.height());
    // visualRect and the edges are in viewport coordinates, while accessibility clients expect
    // screen ones.
    return QRect(panel_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // True for all four cells of the current row; the table's focusChild() names the amount cell
    // alone.
    state.focused = panel_->hasFocus() && panel_->currentIndex().row() == row_;
    const QRect row = panel_->visualRect(panel_->model()->index(row_, 0));
    // A row scrolled out of view is offscreen but not invisible; with the panel hidden it is both.
    if (!panel_->isVisible() || !panel_->viewport()->rect().intersects(row)) {
      state.invisible = !panel_->isVisible();
      state.offscreen = true;
    }
    return state;
  }

  // The cast matters: with two base classes the table-cell part lies at another address than the
  // object's start, and the caller uses the void pointer as that part.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return isValid() && panel_->CurrentRow() == row_; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QPointer<TapePanel> panel_;
  int row_, column_;
};

class TapeTable final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TapeTable(TapePanel* panel) : QAccessibleWidget(panel, QAccessible::Table) {}
  // The cells are registered with QAccessible and are not children the base class deletes, so the
  // table has to let them go itself.
  ~TapeTable() override { Forget(); }

  TapePanel* Panel() const { return static_cast<TapePanel*>(widget()); }
  int Rows() const { return Panel()->model() ? Panel()->model()->rowCount() : 0; }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The cells are the children, row by row; nothing else is (the scroll
  // bar is the panel's means, not the tape's content).
  int childCount() const override { return Rows() * CellColumns; }
  // Children count along the rows: index 9 is 9 / 4 = row 2 and 9 % 4 = column 1, its mark cell.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return cellAt(index / CellColumns, index % CellColumns);
  }
  // The inverse of child(): row 2, column 1 gives 2 * 4 + 1 = 9. The role is tested before the
  // cast to TapeCell.
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->role() != QAccessible::Cell) return -1;
    const auto* cell = static_cast<const TapeCell*>(child);
    return cell->rowIndex() * CellColumns + cell->columnIndex();
  }
  // Takes a screen point. NoteLeft is tested before MarkLeft because a point past the first is
  // past the second too. The state cell is never the answer, as it has no width; a point on no row
  // gives null.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Panel()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = Panel()->indexAt(at);
    if (!index.isValid()) return nullptr;
    int column = AmountCell;
    if (at.x() >= Panel()->NoteLeft())
      column = NoteCell;
    else if (at.x() >= Panel()->MarkLeft())
      column = MarkCell;
    return cellAt(index.row(), column);
  }
  QAccessibleInterface* focusChild() const override {
    if (!Panel()->hasFocus() || Panel()->CurrentRow() < 0) return nullptr;
    return cellAt(Panel()->CurrentRow(), AmountCell);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // The one place where cells are made, so that a position keeps the same interface, and the same
  // id for the client, until Forget().
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= Rows() || column < 0 || column >= CellColumns) return nullptr;
    const int key = row * CellColumns + column;
    if (const auto it = cells_.constFind(key); it != cells_.cend())
      return QAccessible::accessibleInterface(*it);
    // A screen reader asks for the cells in view and around the focus: a
    // bounded number; past it the oldest are let go all at once.
    if (cells_.size() >= kMaxCells) Forget();
    auto* cell = new TapeCell(Panel(), row, column);
    // Registering hands the cell to QAccessible, which owns it from here on; the table keeps just
    // the id, to look the cell up and to delete it.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int columnCount() const override { return CellColumns; }
  int rowCount() const override { return Rows(); }
  QString columnDescription(int column) const override { return ColumnName(column); }
  QString rowDescription(int row) const override { return Panel()->RowText(row); }
  // Selection goes by whole rows and there is at most one, the panel's current row, so the count
  // is four cells or none.
  int selectedCellCount() const override { return Panel()->CurrentRow() >= 0 ? CellColumns : 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return Panel()->CurrentRow() >= 0 ? 1 : 0; }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    if (const int row = Panel()->CurrentRow(); row >= 0)
      for (int column = 0; column < CellColumns; ++column) cells << cellAt(row, column);
    return cells;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    const int row = Panel()->CurrentRow();
    return row >= 0 ? QList<int>{row} : QList<int>{};
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override { return Panel()->CurrentRow() == row; }
  // Moves the current index and replaces the former selection in one step; a row outside the table
  // changes nothing and returns false.
  bool selectRow(int row) override {
    if (row < 0 || row >= Rows()) return false;
    Panel()->selectionModel()->setCurrentIndex(Panel()->model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect);
    return true;
  }
  bool selectColumn(int) override { return false; }
  // Only the row that CurrentRow() names can be unselected; for another row the selection stays as
  // it is.
  bool unselectRow(int row) override {
    if (!isRowSelected(row)) return false;
    Panel()->selectionModel()->clearSelection();
    return true;
  }
  bool unselectColumn(int) override { return false; }
  // Rows inserted above others are not told apart here; TapeRowsInserted drops the cells for
  // those.
  void modelChange(QAccessibleTableModelChangeEvent* event) override {
    // Appended rows leave every cell where it was; any other change may
    // move or remove rows.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::RowsInserted &&
        event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
      Forget();
  }

  // Deletes the interfaces themselves, so pointers got from cellAt() before this call are dead
  // after it. Const because cellAt() has to call it.
  void Forget() const {
    for (const QAccessible::Id id : std::as_const(cells_))
      QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

 private:
  static constexpr qsizetype kMaxCells = 2000;
  // Mutable because the const lookups fill it. The key depends on the row number, so it holds only
  // as long as no row moves.
  mutable QHash<int, QAccessible::Id> cells_;  // by child index
};

// Qt passes the class name from the meta-object, so this string must follow any renaming of the
// class or its namespace; the compiler does not check it. Null leaves the object to Qt's other
// factories.
QAccessibleInterface* TapeFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zumivo::TapePanel") && object && object->isWidgetType())
    return new TapeTable(static_cast<TapePanel*>(object));
  return nullptr;
}

// Null while no client uses accessibility, which spares the callers building a table nobody reads.
// Otherwise the query makes the table on first use and returns the same one later.
TapeTable* TableOf(TapePanel& panel) {
  if (!QAccessible::isActive()) return nullptr;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&panel);
  return iface && iface->role() == QAccessible::Table ? static_cast<TapeTable*>(iface) : nullptr;
}

// The event names the panel and a child index, which Qt resolves through the table's child(): row
// 3 is told as child 12, its amount cell.
void TellCell(TapePanel& panel, int row, QAccessible::Event type) {
  QAccessibleEvent event(&panel, type);
  event.setChild(row * CellColumns + AmountCell);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

// Must run before the panel is first queried, since Qt keeps the interface it made for an object.
// Further calls do nothing.
void InstallTapeAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(TapeFactory);
    return true;
  }();
  (void)installed;
}

// Call with the rows already in the model. With 10 rows afterwards, first = last = 9 is an append:
// the cells stay and the new line is told. Rows 0 to 2 give 3 < 10, so the cells are dropped and
// nothing is told. Several rows appended at once send one event, for the last.
void TapeRowsInserted(TapePanel& panel, int first, int last) {
  TapeTable* table = TableOf(panel);
  if (!table) return;
  // Rows put in above others (an opened file's runs) move the cells below.
  if (last + 1 < table->Rows()) table->Forget();
  // A new line of the live tape, told once: its amount cell added.
  if (last == table->Rows() - 1 && panel.LineOfRow(first) >= 0 && panel.isVisible()) {
    // Not null, as last was just found to be the table's last row. The event is built on the cell,
    // which cellAt() has registered, so it can carry the cell's id.
    QAccessibleInterface* cell = table->cellAt(last, AmountCell);
    QAccessibleEvent event(cell, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
  }
}

// Cells know their row by number alone; kept after rows moved, they would speak for other lines.
void TapeRowsChanged(TapePanel& panel) {
  if (TapeTable* table = TableOf(panel)) table->Forget();
}

// A negative row means there is no current one, and no focus is told.
void TapeCurrentChanged(TapePanel& panel, int row) {
  if (TableOf(panel) && row >= 0) TellCell(panel, row, QAccessible::Focus);
}

void TapeSelectionChanged(TapePanel& panel, const QItemSelection& selected,
                          const QItemSelection& deselected) {
  if (!TableOf(panel)) return;
  // Only column 0 counts, so a row selected across its columns is told once. The deselected rows
  // may have left the model already, hence the check against rowCount(). Removals are sent before
  // additions.
  for (const QModelIndex& index : deselected.indexes())
    if (index.column() == 0 && index.row() < panel.model()->rowCount())
      TellCell(panel, index.row(), QAccessible::SelectionRemove);
  for (const QModelIndex& index : selected.indexes())
    if (index.column() == 0) TellCell(panel, index.row(), QAccessible::SelectionAdd);
}

}  // namespace zumivo
