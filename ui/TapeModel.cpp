/*
 * Presents the live tape as table rows and passes its changes on to Qt's views as an observer.
 * Cell values are read from the tape on demand; of the tape's state the model keeps just the row
 * count the views were last told. That count changes between Qt's begin and end calls, so the
 * views and the model agree on it even while the tape is already longer or shorter.
 */
#include "TapeModel.h"

#include "DecimalSelector.h"
#include "TapeLineText.h"

namespace zumivo {

TapeModel::TapeModel(Tape& tape, const Separators& separators, QObject* parent)
    : QAbstractTableModel(parent), tape_(tape), separators_(separators) {
  // Lines already on the tape are counted here, before any view asks, so later notices announce
  // just what comes after them.
  rows_ = static_cast<int>(tape_.Size());
  tape_.AddObserver(this);
}

// The tape is called here through its reference, so it must outlive the model.
TapeModel::~TapeModel() {
  tape_.RemoveObserver(this);
}

// Works from the two sizes, not from the index passed: with 5 rows known and 7 lines on the tape,
// rows 5 to 6 are announced. A notice that brings no growth does nothing.
void TapeModel::LinesAppended(std::size_t) {
  const int size = static_cast<int>(tape_.Size());
  if (size <= rows_) return;
  beginInsertRows({}, rows_, size - 1);
  rows_ = size;
  endInsertRows();
}

// The rows from `from` on are new; the views hear of rows gone or added at
// the end and of the changed ones, so that they keep their place.
void TapeModel::LinesReplaced(std::size_t from, std::size_t) {
  // With 10 rows known, 8 lines left and from at 4, rows 8 to 9 are removed and then 4 to 7
  // reported as changed. If the tape was merely cut at from, no changed row is left to report.
  const int size = static_cast<int>(tape_.Size());
  if (size < rows_) {
    beginRemoveRows({}, size, rows_ - 1);
    rows_ = size;
    endRemoveRows();
  } else if (size > rows_) {
    beginInsertRows({}, rows_, size - 1);
    rows_ = size;
    endInsertRows();
  }
  const int first = static_cast<int>(from);
  if (first < rows_) emit dataChanged(index(first, 0), index(rows_ - 1, ColumnCount - 1));
}

// The whole row is announced because the note is also part of the tooltip of its other cells.
void TapeModel::NoteChanged(std::size_t line) {
  const int row = static_cast<int>(line);
  if (row < rows_) emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TapeModel::SetDecimals(Decimals decimals) {
  if (decimals == decimals_) return;
  decimals_ = decimals;
  if (rows_ > 0)
    emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1), {Qt::DisplayRole});
}

int TapeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TapeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

// The row isn't checked here or in the two text methods below; data checks it against rows_ first.
QString TapeModel::AmountText(int row) const {
  const auto line = static_cast<std::size_t>(row);
  return tape::FromUtf8(TapeAmountText(tape_[line], separators_, decimals_, tape_.Text(line)));
}

QString TapeModel::MarkText(int row) const {
  return tape::FromUtf8(zumivo::MarkText(tape_[static_cast<std::size_t>(row)].mark));
}

QString TapeModel::NoteText(int row) const {
  return tape::FromUtf8(tape_.Note(static_cast<std::size_t>(row)));
}

bool TapeModel::Corrected(int row) const {
  const TapeLineExtra* extra = tape_.Extra(static_cast<std::size_t>(row));
  return extra && extra->corrected;
}

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == AmountColumn) return AmountText(row);
      if (index.column() == MarkColumn) return MarkText(row);
      return NoteText(row);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((index.column() == AmountColumn ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
    case tape::CorrectedRole: return Corrected(row);
    case tape::DividerRole: return false;
    case tape::OriginalAmountRole:
      // Past this check the line surely has an extra, so the pointer below can be dereferenced.
      if (!Corrected(row)) return {};
      return QString::fromStdString(FormatDisplay(
          tape_.Extra(static_cast<std::size_t>(row))->originalAmount, separators_, decimals_));
    case Qt::ToolTipRole: {
      const QString tip = tape::ToolTip(NoteText(row), data(index, OriginalAmountRole).toString());
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default: return {};
  }
}

// The reserved 16 characters a row are just a starting size; longer text makes the string grow.
QString TapeModel::PlainText() const {
  QString text;
  text.reserve(rows_ * 16);
  for (int row = 0; row < rows_; ++row) {
    text += AmountText(row);
    text += u'\t';
    text += MarkText(row);
    if (const QString note = NoteText(row); !note.isEmpty()) {
      text += u'\t';
      text += note;
    }
    text += u'\n';
  }
  return text;
}

// Sets the count to 0 without asking the tape for its size, and the reset makes the views drop
// their old indexes.
void TapeModel::Cleared() {
  beginResetModel();
  rows_ = 0;
  endResetModel();
}

}  // namespace zumivo
