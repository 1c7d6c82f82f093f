// The window's tape as printed rows: the earlier runs and the live one, each
// line's texts made from the tape as its row is painted (TapeLineText.h, as
// in the panel), so that printing copies nothing of the tape.
#pragma once

#include <functional>
#include <vector>

#include "CalculatorOptions.h"
#include "Separators.h"
#include "Tape.h"
#include "TapePrint.h"

namespace zumivo {

class TapeRowsToPrint final : public PrintedRows {
 public:
  using ExtraOf = std::function<const TapeLineExtra*(std::size_t line)>;

  TapeRowsToPrint(const Separators& separators, Decimals decimals)
      : separators_(separators), decimals_(decimals) {}

  // A run's lines, then its running total, then its divider when it has a
  // label (the earlier runs).  The lines must outlive the printing.
  void AddRun(const std::vector<TapeLine>& lines, ExtraOf extra, const QString& label);

  std::size_t Size() const override { return size_; }
  PrintedRow At(std::size_t row) const override;

 private:
  struct Run {
    const std::vector<TapeLine>* lines;
    ExtraOf extra;
    QString total;  // as the display shows it, or the overflow as the box words it
    QString divider;
    std::size_t firstRow;
  };
  Separators separators_;
  Decimals decimals_;
  std::vector<Run> runs_;
  std::size_t size_ = 0;
};

}  // namespace zumivo
