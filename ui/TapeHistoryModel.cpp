#include "TapeHistoryModel.h"

#include <QDateTime>
#include <algorithm>

#include "DecimalSelector.h"
#include "ExceptionBox.h"

namespace zumivo {

TapeHistoryModel::TapeHistoryModel(const Separators& separators, QObject* parent)
    : QAbstractTableModel(parent), separators_(separators) {}

void TapeHistoryModel::SetDecimals(Decimals decimals) {
  if (decimals == decimals_) return;
  decimals_ = decimals;
  if (rows_ > 0)
    emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1), {Qt::DisplayRole});
}

int TapeHistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TapeHistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString TapeHistoryModel::StartLabel(std::int64_t startedAt) {
  return QDateTime::fromSecsSinceEpoch(startedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString TapeHistoryModel::DividerText(const QString& label) {
  return QStringLiteral("── %1 ──").arg(label);
}

void TapeHistoryModel::AddRuns(std::vector<KeptRun> runs) {
  for (KeptRun& run : runs) {
    const QString label =
        run.label.empty() ? StartLabel(run.startedAt) : QString::fromStdString(run.label);
    AddRun(std::move(run), label);
  }
}

void TapeHistoryModel::AddRun(KeptRun run, QString label) {
  const int rows = static_cast<int>(run.lines.size()) + 1;
  beginInsertRows({}, rows_, rows_ + rows - 1);
  firstRow_.push_back(rows_);
  runs_.push_back(std::move(run));
  labels_.push_back(std::move(label));
  rows_ += rows;
  endInsertRows();
}

TapeHistoryModel::Removed TapeHistoryModel::TakeAll() {
  beginResetModel();
  Removed removed{std::move(runs_), std::move(labels_)};
  runs_.clear();
  labels_.clear();
  firstRow_.clear();
  rows_ = 0;
  endResetModel();
  return removed;
}

void TapeHistoryModel::Restore(Removed removed) {
  for (std::size_t i = 0; i < removed.runs.size(); ++i)
    AddRun(std::move(removed.runs[i]), std::move(removed.labels[i]));
}

std::pair<std::size_t, std::size_t> TapeHistoryModel::Locate(int row) const {
  const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end(), row);
  const auto run = static_cast<std::size_t>(after - firstRow_.begin() - 1);
  return {run, static_cast<std::size_t>(row - firstRow_[run])};
}

QString TapeHistoryModel::CellText(std::size_t run, std::size_t line, int column) const {
  const KeptRun& kept = runs_[run];
  if (line == kept.lines.size())
    return column == AmountColumn ? DividerText(labels_[run]) : QString();
  const TapeLine& tapeLine = kept.lines[line];
  switch (column) {
    case AmountColumn:
      if (IsFailure(tapeLine.mark)) return ExceptionBoxText(FailureMessage(tapeLine.mark));
      return QString::fromStdString(FormatDisplay(tapeLine.amount, separators_, decimals_));
    case MarkColumn: {
      const std::string_view mark = MarkText(tapeLine.mark);
      return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
    }
    default: {
      const auto it = kept.extras.find(line);
      return it == kept.extras.end() ? QString() : QString::fromStdString(it->second.note);
    }
  }
}

QVariant TapeHistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const auto [run, line] = Locate(index.row());
  const bool divider = line == runs_[run].lines.size();
  if (role == Qt::DisplayRole) return CellText(run, line, index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((divider ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole && !divider) {
    const auto it = runs_[run].extras.find(line);
    if (it != runs_[run].extras.end() && it->second.corrected)
      return QStringLiteral("訂正前: %1")
          .arg(QString::fromStdString(
              FormatDisplay(it->second.originalAmount, separators_, decimals_)));
  }
  return {};
}

QString TapeHistoryModel::PlainText() const {
  QString text;
  for (std::size_t run = 0; run < runs_.size(); ++run) {
    for (std::size_t line = 0; line < runs_[run].lines.size(); ++line) {
      text += CellText(run, line, AmountColumn) + u'\t' + CellText(run, line, MarkColumn);
      if (const QString note = CellText(run, line, NoteColumn); !note.isEmpty())
        text += u'\t' + note;
      text += u'\n';
    }
    text += DividerText(labels_[run]) + u'\n';
  }
  return text;
}

bool TapeHistoryModel::HasNotes() const {
  for (const KeptRun& run : runs_)
    for (const auto& [line, extra] : run.extras)
      if (!extra.note.empty()) return true;
  return false;
}

}  // namespace zumivo
