// The tape as a Qt list model: one row per line of the calculator's tape,
// read straight from it (no copy, no object per line), kept up to date as
// the calculator appends.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include "Separators.h"
#include "Tape.h"

namespace zumivo {

class TapeModel final : public QAbstractListModel, private TapeObserver {
  Q_OBJECT

 public:
  // Amounts are written with separators, as the display writes them.
  TapeModel(Tape& tape, const Separators& separators, QObject* parent = nullptr);
  ~TapeModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The amount as the display shows it (a failure: as the exception box
  // words it), and the mark.
  QString AmountText(int row) const;
  QString MarkText(int row) const;

  // The whole tape as plain text: amount, tab, mark, one line per entry.
  QString PlainText() const;

  // Empties the tape.
  void Clear();

 private:
  void LinesAppended(std::size_t from) override;
  void Cleared() override;

  Tape& tape_;
  Separators separators_;
  int rows_ = 0;  // the rows the views know of
};

}  // namespace zumivo
