#include "TapeModel.h"

#include "ExceptionBox.h"
#include "FormatDisplay.h"

namespace zumivo {

TapeModel::TapeModel(Tape& tape, const Separators& separators, QObject* parent)
    : QAbstractListModel(parent), tape_(tape), separators_(separators) {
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

int TapeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QString TapeModel::AmountText(int row) const {
  const TapeLine& line = tape_[static_cast<std::size_t>(row)];
  if (IsFailure(line.mark)) return ExceptionBoxText(FailureMessage(line.mark));
  return QString::fromStdString(FormatDisplay(line.amount, separators_));
}

QString TapeModel::MarkText(int row) const {
  const std::string_view mark = zumivo::MarkText(tape_[static_cast<std::size_t>(row)].mark);
  return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
}

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  if (role == Qt::DisplayRole)
    return AmountText(index.row()) + QStringLiteral("  ") + MarkText(index.row());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QString TapeModel::PlainText() const {
  QString text;
  text.reserve(rows_ * 16);
  for (int row = 0; row < rows_; ++row) {
    text += AmountText(row);
    text += u'\t';
    text += MarkText(row);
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
