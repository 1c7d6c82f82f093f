// The tape of earlier runs, shown above the live tape: each run headed by a
// divider naming when it started ("── 2026-12-16 14:05 ──") or the file it
// came from, then its lines.  These lines are the record of what was keyed
// then: they can be read, copied, saved and printed, never corrected; a line
// corrected in its run stays marked as corrected.  The panel joins this
// model and the live TapeModel one after the other.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "CalculatorOptions.h"
#include "Separators.h"
#include "TapeJournal.h"
#include "TapeRoles.h"

namespace zumivo {

class TapeHistoryModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns and roles of TapeRoles.h, as the live tape's.
  enum Column {
    AmountColumn = tape::AmountColumn,
    MarkColumn = tape::MarkColumn,
    NoteColumn = tape::NoteColumn,
    ColumnCount = tape::ColumnCount
  };

  // Amounts are shown with separators, as the display shows them.
  explicit TapeHistoryModel(const Separators& separators, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The amounts are written as the decimal selector says, like the display
  // and the live tape.
  void SetDecimals(Decimals decimals);

  // Adds runs, oldest first, above those shown: the kept tape's older runs
  // come in after its newer ones.  Each run gets its divider, named by its
  // label, or its start as local date and time.
  void InsertEarlierRuns(std::vector<KeptRun> runs);
  // Adds a run after those shown, its divider named by label (the file it
  // came from).
  void AddRun(KeptRun run, QString label);
  // Forgets every earlier run, and hands them back.
  struct Removed {
    std::vector<KeptRun> runs;
    std::vector<QString> labels;
  };
  Removed TakeAll();
  void Restore(Removed removed);
  bool IsEmpty() const { return runs_.empty(); }
  // Whether any earlier line has a note.
  bool HasNotes() const;
  const std::vector<KeptRun>& Runs() const { return runs_; }
  const std::vector<QString>& Labels() const { return labels_; }

  // The divider's text for a run labelled label; the label of a run that
  // started at startedAt (seconds since 1970), in local time.
  static QString DividerText(const QString& label);
  static QString StartLabel(std::int64_t startedAt);

  // Every row as text, as the panel shows them: each divider on a line of
  // its own, then its run's lines as amount, tab, mark (tab, note when
  // there is one).
  QString PlainText() const;

 private:
  // The run and the line in it that a row shows; kDivider for the divider
  // that heads the run.
  static constexpr std::size_t kDivider = std::size_t(-1);
  std::pair<std::size_t, std::size_t> Locate(int row) const;
  const TapeLineExtra* ExtraOf(std::size_t run, std::size_t line) const;
  QString CellText(std::size_t run, std::size_t line, int column) const;

  Separators separators_;
  Decimals decimals_ = Decimals::Full;
  std::vector<KeptRun> runs_;
  std::vector<QString> labels_;
  std::vector<int> firstRow_;  // the row of each run's divider
  int rows_ = 0;
};

}  // namespace zumivo
