#include "TapeFileText.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "Arithmetic.h"
#include "DecimalSelector.h"
#include "FormatDisplay.h"
#include "MathErrors.h"
#include "TapeLineText.h"

namespace zumivo {

namespace {

std::string Hex(double amount) {
  char out[17];
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(amount);
  for (int i = 0; i < 16; ++i) out[i] = "0123456789abcdef"[(bits >> (60 - 4 * i)) & 0xF];
  return std::string(out, 16);
}

bool ReadHex(std::string_view text, double& amount) {
  std::uint64_t bits = 0;
  if (text.size() != 16) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 16, bits, 16);
  if (error != std::errc() || end != text.data() + 16) return false;
  amount = std::bit_cast<double>(bits);
  return true;
}

std::string EscapeNote(std::string_view note) {
  std::string out;
  for (const char c : note) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

bool UnescapeNote(std::string_view text, std::string& note) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      note += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == 't')
      note += '\t';
    else if (text[i] == 'n')
      note += '\n';
    else if (text[i] == '\\')
      note += '\\';
    else
      return false;
  }
  return true;
}

// The bytes of shown's first character, or 0 when it does not start with
// one in well-formed UTF-8.
std::size_t FirstCharacterBytes(std::string_view shown) {
  for (std::size_t bytes = 1; bytes <= std::min(shown.size(), kMaxCharacterBytes); ++bytes)
    if (IsOneCharacter(shown.substr(0, bytes))) return bytes;
  return 0;
}

// Whether shown is expected written with other separators: a tape saved
// under other numeric conventions.  Each of expected's thousands separators
// stands for one character of shown, the same one throughout, and so does
// its decimal mark; the two differ and neither is a digit.
bool SameButForSeparators(std::string_view expected, std::string_view shown,
                          const Separators& separators) {
  std::string_view thousands, decimal;  // what stands for them in shown
  while (!expected.empty()) {
    const bool isThousands = expected.starts_with(separators.Thousands());
    if (!isThousands && expected.front() != separators.Decimal()) {
      if (shown.empty() || shown.front() != expected.front()) return false;
      expected.remove_prefix(1);
      shown.remove_prefix(1);
      continue;
    }
    const std::size_t bytes = FirstCharacterBytes(shown);
    if (bytes == 0 || (bytes == 1 && std::isdigit(static_cast<unsigned char>(shown.front()))))
      return false;
    std::string_view& standsFor = isThousands ? thousands : decimal;
    if (standsFor.empty()) standsFor = shown.substr(0, bytes);
    if (standsFor != shown.substr(0, bytes) || thousands == decimal) return false;
    expected.remove_prefix(isThousands ? separators.Thousands().size() : 1);
    shown.remove_prefix(bytes);
  }
  return shown.empty();
}

// Whether shown is the line's amount under any of the decimal selector's
// settings and any separators: the file says neither which setting nor which
// conventions it was saved under, and the bits are exact whichever it was.
bool ShownUnderSomeDecimals(const TapeLine& line, const Separators& separators,
                            std::string_view shown) {
  // Files written before the tape and the box worded failures alike left
  // out the full stop.
  if (IsFailure(line.mark) && shown == FailureMessage(line.mark)) return true;
  for (const Decimals decimals :
       {Decimals::Full, Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four})
    if (SameButForSeparators(TapeAmountText(line, separators, decimals), shown, separators))
      return true;
  return false;
}

std::vector<std::string_view> Split(std::string_view line, char by) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = line.find(by);
    parts.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return parts;
    line.remove_prefix(at + 1);
  }
}

// One tape line from its four columns; "" or why it is no tape line.
std::string ReadLine(std::string_view text, TapeLine& line, TapeLineExtra& extra) {
  const std::vector<std::string_view> columns = Split(text, '\t');
  if (columns.size() != 4) return "タブで区切られた 4 つの列がありません";
  const std::vector<std::string_view> exact = Split(columns[3], '/');
  if (!ReadHex(exact[0], line.amount)) return "4 列目に正確な金額がありません";
  bool known = false;
  for (const TapeMark mark : kTapeMarks) {
    if (MarkText(mark) != columns[1]) continue;
    if (IsFailure(mark) && (exact.size() < 2 || exact[1] != FailureClassName(mark))) continue;
    line.mark = mark;
    known = true;
    break;
  }
  if (!known) return "知らない記号があります";
  extra = {};
  if (!UnescapeNote(columns[2], extra.note)) return "メモのエスケープが壊れています";
  for (std::size_t i = IsFailure(line.mark) ? 2 : 1; i < exact.size(); ++i) {
    if (exact[i].substr(0, 4) != "was:" || !ReadHex(exact[i].substr(4), extra.originalAmount))
      return "正確な金額に知らない追記があります";
    extra.corrected = true;
  }
  return {};
}

// The running total after one more line: the one rule both the totals'
// check and the printed 計 follow.  Throws EMathError on overflow.
double TotalAfter(double total, const TapeLine& line) {
  switch (line.mark) {
    case TapeMark::Add: return Store(Add(total, line.amount));
    case TapeMark::Subtract: return Store(Subtract(total, line.amount));
    case TapeMark::Pasted: return line.amount;
    case TapeMark::AllClear:
    case TapeMark::TotalCleared: return 0;
    default: return total;
  }
}

// The + and - lines against the totals, within one run: where they differ.
void CheckTotals(const KeptRun& run, std::size_t firstLine, const Separators& separators,
                 std::vector<std::string>& out) {
  double total = 0;
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const TapeLine& line = run.lines[i];
    const std::string where = std::to_string(firstLine + i) + " 行目";
    if ((line.mark == TapeMark::Total || line.mark == TapeMark::TotalCleared) &&
        std::bit_cast<std::uint64_t>(line.amount) != std::bit_cast<std::uint64_t>(total))
      out.push_back(where + ": 合計は " + FormatDisplay(line.amount, separators) +
                    " ですが、上の行を足すと " + FormatDisplay(total, separators) + " です");
    try {
      total = TotalAfter(total, line);
    } catch (const EMathError&) {
      out.push_back(where + ": 上の行の合計があふれます");
      return;
    }
  }
}

}  // namespace

void AppendTapeFileLine(std::string& out, const TapeLine& line, const TapeLineExtra* extra,
                        const Separators& separators, Decimals decimals) {
  out += TapeAmountText(line, separators, decimals);
  out += '\t';
  out += MarkText(line.mark);
  out += '\t';
  if (extra) out += EscapeNote(extra->note);
  out += '\t';
  out += Hex(line.amount);
  if (IsFailure(line.mark)) out += "/" + std::string(FailureClassName(line.mark));
  if (extra && extra->corrected) out += "/was:" + Hex(extra->originalAmount);
  out += '\n';
}

void AppendTapeFileDivider(std::string& out, std::string_view label) {
  out += TapeDividerText(label);
  out += '\n';
}

bool RunningTotal(const std::vector<TapeLine>& lines, double& total) {
  total = 0;
  try {
    for (const TapeLine& line : lines) total = TotalAfter(total, line);
  } catch (const EMathError&) {
    return false;
  }
  return true;
}

OpenedTape ReadTapeFile(std::string_view text, const Separators& separators) {
  OpenedTape opened;
  if (text.size() > kMaxTapeFileBytes) {
    opened.refusal = kTooLargeForATape;
    return opened;
  }
  if (text.empty() || text.back() != '\n') {
    opened.refusal = text.empty() ? "空のファイルです" : "最後の行が途中で切れています";
    return opened;
  }
  text.remove_suffix(1);
  KeptRun run;
  std::size_t lineNumber = 0, runStart = 1;
  for (const std::string_view row : Split(text, '\n')) {
    ++lineNumber;
    if (row.starts_with(kDividerStart) && row.ends_with(kDividerEnd) &&
        row.size() >= kDividerStart.size() + kDividerEnd.size() && row.find('\t') == row.npos) {
      CheckTotals(run, runStart, separators, opened.disagreements);
      opened.runs.push_back(std::move(run));
      opened.labels.emplace_back(
          row.substr(kDividerStart.size(), row.size() - kDividerStart.size() - kDividerEnd.size()));
      run = {};
      runStart = lineNumber + 1;
      continue;
    }
    TapeLine line{};
    TapeLineExtra extra;
    if (const std::string why = ReadLine(row, line, extra); !why.empty()) {
      opened = {};
      opened.refusal = std::to_string(lineNumber) + " 行目: " + why;
      return opened;
    }
    if (!ShownUnderSomeDecimals(line, separators, Split(row, '\t')[0]))
      opened.disagreements.push_back(std::to_string(lineNumber) + " 行目: 表示された金額が " +
                                     TapeAmountText(line, separators) + " ではありません");
    if (extra.corrected || !extra.note.empty()) run.extras[run.lines.size()] = std::move(extra);
    run.lines.push_back(line);
  }
  CheckTotals(run, runStart, separators, opened.disagreements);
  if (!run.lines.empty()) {
    opened.runs.push_back(std::move(run));
    opened.labels.emplace_back();
  }
  return opened;
}

void LabelOpenedRuns(OpenedTape& opened, std::string_view fileName) {
  for (std::size_t run = 0; run < opened.runs.size(); ++run) {
    const std::string& own = opened.labels[run];
    std::string& label = opened.runs[run].label;
    if (own.empty())
      label = fileName;
    else if (run == 0)
      label = std::string(fileName) + "（" + own + "）";
    else
      label = own;
  }
}

}  // namespace zumivo
