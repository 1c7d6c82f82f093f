/*
 * Serves the lines of earlier runs as one flat table in which a run takes a divider row and then a
 * row per line. Runs, labels and divider rows stand in three parallel vectors, which the methods
 * that add or remove runs change together between Qt's begin and end calls. To answer for a cell,
 * Locate turns the row into a run and a line, and CellText turns those into the text that both the
 * views and PlainText get.
 */
#include "TapeHistoryModel.h"

#include <QDateTime>
#include <algorithm>

#include "DecimalSelector.h"
#include "TapeLineText.h"

namespace zumivo {

TapeHistoryModel::TapeHistoryModel(const Separators& separators, QObject* parent)
    : QAbstractTableModel(parent), separators_(separators) {}

// Amounts are formatted when asked for, so nothing stored needs redoing. An empty table has no
// valid index to announce, hence the check on rows_.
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
  return tape::FromUtf8(TapeDividerText(label.toStdString()));
}

// Runs of 3 and 2 lines take 4 + 3 = 7 rows, announced as 0 to 6; a run that stood at row 0 then
// starts at row 7. An empty list must return early, since its last row would be -1.
void TapeHistoryModel::InsertEarlierRuns(std::vector<KeptRun> runs) {
  if (runs.empty()) return;
  std::vector<QString> labels;
  int rows = 0;
  for (const KeptRun& run : runs) {
    labels.push_back(run.label.empty() ? StartLabel(run.startedAt)
                                       : QString::fromStdString(run.label));
    rows += static_cast<int>(run.lines.size()) + 1;
  }
  beginInsertRows({}, 0, rows - 1);
  runs_.insert(runs_.begin(), std::make_move_iterator(runs.begin()),
               std::make_move_iterator(runs.end()));
  labels_.insert(labels_.begin(), std::make_move_iterator(labels.begin()),
                 std::make_move_iterator(labels.end()));
  rows_ += rows;
  // Every run already held moves down, so the divider rows are counted afresh from the top.
  firstRow_.clear();
  for (int row = 0; const KeptRun& run : runs_) {
    firstRow_.push_back(row);
    row += static_cast<int>(run.lines.size()) + 1;
  }
  endInsertRows();
}

// Runs above keep their rows, so the old row count is the new divider's row. A run without lines
// still takes that one row.
void TapeHistoryModel::AddRun(KeptRun run, QString label) {
  const int rows = static_cast<int>(run.lines.size()) + 1;
  beginInsertRows({}, rows_, rows_ + rows - 1);
  firstRow_.push_back(rows_);
  runs_.push_back(std::move(run));
  labels_.push_back(std::move(label));
  rows_ += rows;
  endInsertRows();
}

// The reset makes the views drop their indexes, which would point at rows that are gone. The
// decimals setting stays.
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

// Appends below whatever is already held, and AddRun works out the divider rows again. Labels are
// matched to runs by position, so both lists must be equally long.
void TapeHistoryModel::Restore(Removed removed) {
  for (std::size_t i = 0; i < removed.runs.size(); ++i)
    AddRun(std::move(removed.runs[i]), std::move(removed.labels[i]));
}

std::pair<std::size_t, std::size_t> TapeHistoryModel::Locate(int row) const {
  const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end(), row);
  const auto run = static_cast<std::size_t>(after - firstRow_.begin() - 1);
  const int offset = row - firstRow_[run];
  return {run, offset == 0 ? kDivider : static_cast<std::size_t>(offset - 1)};
}

const TapeLineExtra* TapeHistoryModel::ExtraOf(std::size_t run, std::size_t line) const {
  const auto it = runs_[run].extras.find(line);
  return it == runs_[run].extras.end() ? nullptr : &it->second;
}

QString TapeHistoryModel::CellText(std::size_t run, std::size_t line, int column) const {
  if (line == kDivider) return column == AmountColumn ? DividerText(labels_[run]) : QString();
  const TapeLine& tapeLine = runs_[run].lines[line];
  switch (column) {
    case AmountColumn: {
      const TapeLineExtra* extra = ExtraOf(run, line);
      return tape::FromUtf8(
          TapeAmountText(tapeLine, separators_, decimals_,
                         extra ? std::string_view(extra->text) : std::string_view()));
    }
    case MarkColumn: return tape::FromUtf8(MarkText(tapeLine.mark));
    default: {
      const TapeLineExtra* extra = ExtraOf(run, line);
      return extra ? QString::fromStdString(extra->note) : QString();
    }
  }
}

QVariant TapeHistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const auto [run, line] = Locate(index.row());
  const bool divider = line == kDivider;
  // A divider has no extra, so corrected is false for it; wherever corrected is true, extra can be
  // dereferenced.
  const TapeLineExtra* extra = divider ? nullptr : ExtraOf(run, line);
  const bool corrected = extra && extra->corrected;
  switch (role) {
    case Qt::DisplayRole: return CellText(run, line, index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((divider ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    case tape::DividerRole: return divider;
    case tape::CorrectedRole: return corrected;
    case tape::OriginalAmountRole:
      // The empty value becomes an empty string when the tooltip below asks for this role.
      if (!corrected) return {};
      return QString::fromStdString(FormatDisplay(extra->originalAmount, separators_, decimals_));
    case Qt::ToolTipRole: {
      if (divider) return {};
      const QString tip = tape::ToolTip(CellText(run, line, NoteColumn),
                                        data(index, tape::OriginalAmountRole).toString());
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default: return {};
  }
}

QString TapeHistoryModel::PlainText() const {
  QString text;
  for (std::size_t run = 0; run < runs_.size(); ++run) {
    text += DividerText(labels_[run]) + u'\n';
    for (std::size_t line = 0; line < runs_[run].lines.size(); ++line) {
      text += CellText(run, line, AmountColumn) + u'\t' + CellText(run, line, MarkColumn);
      if (const QString note = CellText(run, line, NoteColumn); !note.isEmpty())
        text += u'\t' + note;
      text += u'\n';
    }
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
