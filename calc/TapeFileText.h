// The tape as a file: UTF-8 text that a person and a spreadsheet read, one
// line per tape line, four tab-separated columns:
//
//   1,234.56 <tab> + <tab> rent <tab> 40934a3d70a3d70a
//
// the amount as the display shows it (a failure: as the box words it; a "#"
// line: its text as typed, escaped as the note is), the
// mark, the note (tab, newline and backslash written \t, \n, \\), and the
// amount's 64 bits in hex, so that reading the file back gives every amount
// bit for bit.  The fourth column may carry more after a slash: the
// failure's class name on a "!" line ("/EZeroDivide"), and on a corrected
// line the amount first keyed ("/was:4093...").  A line "── label ──" ends
// an earlier run (its start, or the file it came from).
//
// Reading never trusts the amounts: each shown amount must be what its bits
// show under one of the decimal selector's settings and some separators
// (the file was saved under one setting and the user's conventions of the
// day, and the bits stay exact whichever they were), and the + and - lines
// must rebuild each total the ◇ and * lines give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CalculatorOptions.h"
#include "Separators.h"
#include "TapeJournal.h"

namespace zumivo {

// Amounts are shown with separators and decimals, as the display shows them.
void AppendTapeFileLine(std::string& out, const TapeLine& line, const TapeLineExtra* extra,
                        const Separators& separators, Decimals decimals);
void AppendTapeFileDivider(std::string& out, std::string_view label);

struct OpenedTape {
  // The runs in order, each with the label of the divider after it; the
  // last run's label is "" when no divider followed it.
  std::vector<KeptRun> runs;
  std::vector<std::string> labels;
  // Why the file is no tape, "" when it is; and the lines whose figures do
  // not add up.  Each a Japanese clause without a closing stop, for the
  // window to put into its sentence.
  std::string refusal;
  std::vector<std::string> disagreements;
};

// Larger files are refused: no day's tape comes near.
inline constexpr std::size_t kMaxTapeFileBytes = 256u << 20;
inline constexpr std::string_view kTooLargeForATape = "テープとしては大きすぎます";

OpenedTape ReadTapeFile(std::string_view text, const Separators& separators);

// The same reading, fed in pieces as the file is read: only the line being
// read is held twice, never the whole file, so that a large tape takes the
// memory of its lines alone.
class TapeFileReader {
 public:
  // size: the file's, when known, so that the lines take their storage
  // once rather than in ever larger copies.
  explicit TapeFileReader(const Separators& separators, std::uint64_t size = 0)
      : separators_(separators), size_(size) {
    Reserve();
  }
  // The next bytes of the file; false once it is found no tape (Finish then
  // says why).
  bool Feed(std::string_view bytes);
  // The whole file has been fed.
  OpenedTape Finish();

 private:
  bool ReadRow(std::string_view row);
  void Reserve();

  Separators separators_;
  OpenedTape opened_;
  KeptRun run_;
  std::string partial_;  // the start of a line whose end is still to come
  std::uint64_t size_ = 0;
  std::uint64_t bytes_ = 0;     // fed
  std::uint64_t consumed_ = 0;  // in whole lines
  std::size_t lineNumber_ = 0, runStart_ = 1;
};
// Labels the opened runs for their dividers: the first names the file
// ("月末.txt", or "月末.txt（2026-12-16 14:05）" beside its own label), so
// that the file's lines are headed by its name wherever they start; a later
// run keeps its own label, or names the file when it has none.
void LabelOpenedRuns(OpenedTape& opened, std::string_view fileName);

// The running total after these lines, as their + and - lines build it
// (from 0, again from 0 after each * and C line, from each P line's amount);
// false when it overflows.
bool RunningTotal(const std::vector<TapeLine>& lines, double& total);

}  // namespace zumivo
