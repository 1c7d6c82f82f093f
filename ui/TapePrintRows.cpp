/*
 * Numbers the printed rows of several runs laid end to end and builds each row when asked. AddRun,
 * called in print order, fixes a run's total, divider and first row; At finds the run holding a
 * row and reads its line there.
 */
#include "TapePrintRows.h"

#include <algorithm>

#include "DecimalSelector.h"
#include "ExceptionBox.h"
#include "MathErrors.h"
#include "TapeFileText.h"
#include "TapeLineText.h"
#include "TapeRoles.h"

namespace zumivo {

void TapeRowsToPrint::AddRun(const std::vector<TapeLine>& lines, ExtraOf extra,
                             const QString& label) {
  double sum = 0;
  const QString total = RunningTotal(lines, sum)
                            ? QString::fromStdString(FormatDisplay(sum, separators_, decimals_))
                            : ExceptionBoxText(EOverflow().what());
  const QString divider =
      label.isEmpty() ? QString() : tape::FromUtf8(TapeDividerText(label.toStdString()));
  // Only the lines' address is kept, so the vector must outlive the printing and keep its length.
  runs_.push_back({&lines, std::move(extra), total, divider, size_});
  // An empty run still takes a total row. Three lines with a divider fill rows 0 to 4; the next
  // run starts at 5.
  size_ += lines.size() + 1 + (divider.isEmpty() ? 0 : 1);
}

PrintedRow TapeRowsToPrint::At(std::size_t row) const {
  // Finds the first run starting past the row, so the one before holds it; needs at least one run.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), row,
                       [](std::size_t r, const Run& run) { return r < run.firstRow; });
  const Run& run = *std::prev(after);
  const std::size_t i = row - run.firstRow;
  if (i == run.lines->size())
    return {PrintedRow::Total, run.total, QStringLiteral("計"), false, {}};
  if (i > run.lines->size()) return {PrintedRow::Divider, run.divider, {}, false, {}};
  const TapeLine& line = (*run.lines)[i];
  const TapeLineExtra* extra = run.extra(i);
  const std::string_view text = extra ? std::string_view(extra->text) : std::string_view();
  return {PrintedRow::Line, tape::FromUtf8(TapeAmountText(line, separators_, decimals_, text)),
          tape::FromUtf8(MarkText(line.mark)), extra && extra->corrected,
          extra && !extra->note.empty() ? QString::fromStdString(extra->note) : QString()};
}

}  // namespace zumivo
