// The tape panel as a screen reader sees it: a table "テープ" with one row
// per row of the panel and four columns, 金額 (the amount as shown, or a
// divider's text), 記号 (the mark and its meaning in words: "+ 加算"), メモ
// (the whole note) and 訂正 ("訂正済み、訂正前: 1,200" on a corrected line).
//
// Why a table interface of our own rather than a QTableView: Qt builds table
// and list interfaces only for its own item views, whose layout work grows
// with the tape (a QTableView or QListView lays out again at each appended
// row); the panel lays its rows out by arithmetic, and this interface reads
// them the same way: cells are made only when asked for, hold no copy of
// their text, and are dropped when rows go.
//
// Events, as a screen reader hears them: moving the selection in the
// focused panel moves the focus to the row's amount cell (Orca reads the
// row), selection changes are told, and each new line of the live tape is
// told once, as the new cell added to the table (Qt 6.4's AT-SPI bridge has
// no announcement or live-region event; this one does not interrupt what
// the display says).
#pragma once

class QItemSelection;

namespace zumivo {

class TapePanel;

// Registers the interface's factory with Qt (once; further calls do nothing).
void InstallTapeAccessibility();

// What the panel tells the interface (each does nothing unless a screen
// reader listens).
void TapeRowsInserted(TapePanel& panel, int first, int last);
void TapeRowsChanged(TapePanel& panel);  // rows removed, or all replaced
void TapeCurrentChanged(TapePanel& panel, int row);
void TapeSelectionChanged(TapePanel& panel, const QItemSelection& selected,
                          const QItemSelection& deselected);

}  // namespace zumivo
