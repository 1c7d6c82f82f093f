// The tape as a Qt table model: one row per line of the calculator's tape,
// read straight from it (no copy, no object per line), kept up to date as
// the calculator appends and as corrections rewrite it.  Three columns: the
// amount, the mark and the note; a model of earlier runs' lines can offer
// the same three.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include "CalculatorOptions.h"
#include "Separators.h"
#include "Tape.h"
#include "TapeRoles.h"

namespace zumivo {

class TapeModel final : public QAbstractTableModel, private TapeObserver {
  Q_OBJECT

 public:
  // The columns and roles of TapeRoles.h.
  enum Column {
    AmountColumn = tape::AmountColumn,
    MarkColumn = tape::MarkColumn,
    NoteColumn = tape::NoteColumn,
    ColumnCount = tape::ColumnCount
  };
  static constexpr int OriginalAmountRole = tape::OriginalAmountRole;

  // Amounts are written with separators, as the display writes them.
  TapeModel(Tape& tape, const Separators& separators, QObject* parent = nullptr);
  ~TapeModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The amounts are written as the decimal selector says, like the display.
  void SetDecimals(Decimals decimals);
  Decimals GetDecimals() const { return decimals_; }
  const Separators& NumberSeparators() const { return separators_; }

  // The amount as the display shows it (a failure: as the exception box
  // words it), the mark and the note.
  QString AmountText(int row) const;
  QString MarkText(int row) const;
  QString NoteText(int row) const;
  bool Corrected(int row) const;
  // Whether any line has a note (the panel then shows their column).
  bool HasNotes() const { return tape_.HasNotes(); }

  // The whole tape as plain text: amount, tab, mark, and a tab and the
  // note on lines that have one; one line per entry.
  QString PlainText() const;

 private:
  void LinesAppended(std::size_t from) override;
  void LinesReplaced(std::size_t from, std::size_t oldSize) override;
  void NoteChanged(std::size_t line) override;
  void Cleared() override;

  Tape& tape_;
  Separators separators_;
  int rows_ = 0;  // the rows the views know of
  Decimals decimals_ = Decimals::Full;
};

}  // namespace zumivo
