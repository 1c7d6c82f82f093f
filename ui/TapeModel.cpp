#include "TapeModel.h"

#include <QColor>

#include "DecimalSelector.h"
#include "ExceptionBox.h"

namespace zumivo {

TapeModel::TapeModel(Tape& tape, const Separators& separators, QObject* parent)
    : QAbstractTableModel(parent), tape_(tape), separators_(separators) {
  rows_ = static_cast<int>(tape_.Size());
  tape_.AddObserver(this);
}

TapeModel::~TapeModel() {
  tape_.RemoveObserver(this);
}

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

QString TapeModel::AmountText(int row) const {
  const TapeLine& line = tape_[static_cast<std::size_t>(row)];
  if (IsFailure(line.mark)) return ExceptionBoxText(FailureMessage(line.mark));
  return QString::fromStdString(FormatDisplay(line.amount, separators_, decimals_));
}

QString TapeModel::MarkText(int row) const {
  const std::string_view mark = zumivo::MarkText(tape_[static_cast<std::size_t>(row)].mark);
  return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
}

QString TapeModel::NoteText(int row) const {
  const std::string_view note = tape_.Note(static_cast<std::size_t>(row));
  return QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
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
    case OriginalAmountRole:
      if (!Corrected(row)) return {};
      return QString::fromStdString(FormatDisplay(
          tape_.Extra(static_cast<std::size_t>(row))->originalAmount, separators_, decimals_));
    case Qt::ToolTipRole:
      if (!Corrected(row)) return {};
      return QStringLiteral("訂正前: %1").arg(data(index, OriginalAmountRole).toString());
    default: return {};
  }
}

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

void TapeModel::Clear() {
  tape_.Clear();
}

void TapeModel::Cleared() {
  beginResetModel();
  rows_ = 0;
  endResetModel();
}

}  // namespace zumivo
